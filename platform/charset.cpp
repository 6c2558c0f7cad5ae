// The character set of a POSIX locale, converted by the C library.
#include "platform/charset.h"

#include <langinfo.h>
#include <wchar.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "platform/key_decoder.h"

// The C library's wide characters must be Unicode code points for the conversions below.
#ifndef __STDC_ISO_10646__
#error "wchar_t must hold Unicode code points (__STDC_ISO_10646__)"
#endif

namespace platform {

Charset Charset::from_locale() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0) return Charset(Kind::kUtf8);
    if (std::strcmp(codeset, "ANSI_X3.4-1968") == 0) return Charset(Kind::kAscii);
    return Charset(Kind::kOther);
}

std::optional<std::string> Charset::converted_bytes(char32_t ch) const {
    auto wide = static_cast<wchar_t>(ch);
    if (wcwidth(wide) != 1) return std::nullopt;
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t length = std::wcrtomb(buffer, wide, &state);
    if (length == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(buffer, length);
}

// Decoded by the C library in the current locale byte by byte.
std::optional<char32_t> Charset::read_converted(ByteSource& source, int lead) const {
    std::mbstate_t state{};
    int byte = lead;
    for (bool first = true;; first = false) {
        char c = static_cast<char>(byte);
        wchar_t ch = 0;
        std::size_t result = std::mbrtowc(&ch, &c, 1, &state);
        if (result == static_cast<std::size_t>(-1)) {
            if (!first) source.unget(byte);
            return std::nullopt;
        }
        if (result != static_cast<std::size_t>(-2)) return static_cast<char32_t>(ch);
        byte = source.get(kEscTimeoutMs);
        if (byte < 0) return std::nullopt;
    }
}

}  // namespace platform
