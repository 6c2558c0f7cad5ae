// What the terminal is sent for a character, in every character set; the system converts only
// under kOther and kCodePage.
#include "platform/charset.h"
#include "platform/cp437.h"

namespace platform {

namespace {

// Bytes that a terminal may take as a control: C0 and DEL, and a lone C1 byte, which 8-bit
// terminals read as a control such as NEL or CSI.
bool may_act_as_control(const std::string& bytes) {
    for (char raw : bytes) {
        auto byte = static_cast<unsigned char>(raw);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    auto first = static_cast<unsigned char>(bytes[0]);
    return bytes.size() == 1 && first >= 0x80 && first <= 0x9F;
}

// A console converts the bytes of its code page to characters before it acts on any, so only
// the C0, DEL and C1 characters act there: a byte of 128 to 159 is a letter in most code pages.
bool is_control_character(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

}  // namespace

std::optional<std::string> Charset::terminal_bytes(char32_t ch) const {
    switch (kind_) {
        case Kind::kUtf8: {
            std::string bytes;
            cp437::append_utf8(bytes, ch);
            return bytes;
        }
        case Kind::kAscii:
            if (ch < 0x20 || ch > 0x7E) return std::nullopt;
            return std::string(1, static_cast<char>(ch));
        case Kind::kOther: {
            std::optional<std::string> bytes = converted_bytes(ch);
            if (!bytes || may_act_as_control(*bytes)) return std::nullopt;
            return bytes;
        }
        case Kind::kCp437: {
            std::optional<std::uint8_t> byte = cp437::from_unicode(ch);
            // The pictures of the bytes 1 to 31 and 127 are no characters a console shows: it may
            // act on those bytes.
            if (!byte || *byte < 0x20 || *byte == 0x7F) return std::nullopt;
            return std::string(1, static_cast<char>(*byte));
        }
        case Kind::kCodePage:
            if (is_control_character(ch)) return std::nullopt;
            return converted_bytes(ch);
    }
    return std::nullopt;
}

}  // namespace platform
