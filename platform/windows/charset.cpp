// The character set of the Windows console, or of the OEM code page without one: a code page
// that Windows converts.
#include "platform/charset.h"

#include <windows.h>

#include "platform/key_decoder.h"

namespace platform {

namespace {

// The UTF-16 of the bytes when they are one whole character of the code page.
std::optional<char32_t> one_character(UINT code_page, const char* bytes, int length) {
    wchar_t wide[2];
    int units = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
    if (units == 1) return static_cast<char32_t>(wide[0]);
    if (units == 2 && IS_HIGH_SURROGATE(wide[0]) && IS_LOW_SURROGATE(wide[1])) {
        return 0x10000 + ((static_cast<char32_t>(wide[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(wide[1]) - 0xDC00);
    }
    return std::nullopt;
}

}  // namespace

Charset Charset::from_locale() {
    // 0 when the program has no console (started detached, or as a service).
    UINT code_page = GetConsoleOutputCP();
    if (code_page == 0) code_page = GetOEMCP();
    switch (code_page) {
        case CP_UTF8:
            return Charset(Kind::kUtf8);
        case 20127:
            return Charset(Kind::kAscii);
        case 437:
            return Charset(Kind::kCp437);
        default:
            return Charset(Kind::kCodePage, code_page);
    }
}

// A console shows the characters of a double-byte code page that take two bytes in two columns,
// and every other character in one.
std::optional<std::string> Charset::converted_bytes(char32_t ch) const {
    if (ch >= 0x10000) return std::nullopt;
    wchar_t wide = static_cast<wchar_t>(ch);
    char bytes[2];
    BOOL lacking = FALSE;
    int length = WideCharToMultiByte(code_page_, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, 2, nullptr,
                                     &lacking);
    if (length != 1 || lacking) return std::nullopt;
    return std::string(bytes, 1);
}

// One byte, or two where the first is a lead byte of a double-byte code page.
std::optional<char32_t> Charset::read_converted(ByteSource& source, int lead) const {
    char bytes[2] = {static_cast<char>(lead), 0};
    if (!IsDBCSLeadByteEx(code_page_, static_cast<BYTE>(lead))) {
        return one_character(code_page_, bytes, 1);
    }
    int trail = source.get(kEscTimeoutMs);
    if (trail < 0) return std::nullopt;
    bytes[1] = static_cast<char>(trail);
    std::optional<char32_t> ch = one_character(code_page_, bytes, 2);
    if (!ch) source.unget(trail);
    return ch;
}

}  // namespace platform
