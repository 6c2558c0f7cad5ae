// For tests and fuzz targets: whether a program's output could drive the terminal that shows it.
// Written apart from the programs' own rule, so that it checks that rule rather than repeating it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/charset.h"

namespace support {

// The length of the well-formed UTF-8 character at the start of text, or 0 when there is none
// (a cut or overlong one, a surrogate, or one above U+10FFFF).
inline std::size_t utf8_length(std::string_view text) {
    auto at = [text](std::size_t i) -> unsigned {
        return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
    };
    unsigned lead = at(0);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length < 2) return length;
    unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    }
    return length;
}

// Where the first byte lies that a terminal could take for a control, or npos: a byte below 32
// other than the line end, 127, and the C1 controls of the character set: the characters U+0080
// to U+009F and any byte that makes no character under UTF-8 (an 8-bit terminal reads a lone
// 0x9B as CSI), the bytes 0x80 to 0x9F under another one, every byte above 127 under ASCII.
inline std::size_t first_control(std::string_view text, platform::Charset::Kind kind) {
    using Kind = platform::Charset::Kind;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte == '\n') continue;
        if (byte < 0x20 || byte == 0x7F) return i;
        if (byte < 0x80) continue;
        if (kind == Kind::kAscii || (kind == Kind::kOther && byte <= 0x9F)) return i;
        if (kind == Kind::kUtf8) {
            std::size_t length = utf8_length(text.substr(i));
            if (length == 0) return i;
            if (byte == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) <= 0x9F) return i;
            i += length - 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace support
