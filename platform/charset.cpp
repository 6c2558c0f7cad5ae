#include "platform/charset.h"

#include <langinfo.h>
#include <wchar.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "platform/cp437.h"

// The C library's wide characters must be Unicode code points for the conversions below.
#ifndef __STDC_ISO_10646__
#error "wchar_t must hold Unicode code points (__STDC_ISO_10646__)"
#endif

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

std::optional<std::string> in_locale(char32_t ch) {
    auto wide = static_cast<wchar_t>(ch);
    if (wcwidth(wide) != 1) return std::nullopt;
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t length = std::wcrtomb(buffer, wide, &state);
    if (length == static_cast<std::size_t>(-1)) return std::nullopt;
    std::string bytes(buffer, length);
    if (may_act_as_control(bytes)) return std::nullopt;
    return bytes;
}

}  // namespace

Charset Charset::from_locale() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0) return Charset(Kind::kUtf8);
    if (std::strcmp(codeset, "ANSI_X3.4-1968") == 0) return Charset(Kind::kAscii);
    return Charset(Kind::kOther);
}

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
        case Kind::kOther:
            return in_locale(ch);
    }
    return std::nullopt;
}

}  // namespace platform
