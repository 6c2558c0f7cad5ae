#include "platform/windows/wide_text.h"

#include <windows.h>

namespace platform {

unsigned code_page_of(Charset charset) {
    switch (charset.kind()) {
        case Charset::Kind::kUtf8:
            return CP_UTF8;
        case Charset::Kind::kAscii:
            return 20127;
        case Charset::Kind::kCp437:
            return 437;
        case Charset::Kind::kCodePage:
            return charset.code_page();
        case Charset::Kind::kOther:
            break;
    }
    return CP_ACP;
}

std::wstring to_wide(std::string_view text, Charset charset) {
    if (text.empty()) return {};
    UINT code_page = code_page_of(charset);
    int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), length);
    return wide;
}

NarrowText from_wide(std::wstring_view text, Charset charset) {
    if (text.empty()) return {};
    UINT code_page = code_page_of(charset);
    int size = static_cast<int>(text.size());
    // Converted without asking about characters the code page lacks, which not every code page
    // answers (UTF-8 does not): a text that does not convert back lacked one. Windows would
    // otherwise put a look-alike ("best fit") in its place.
    int length = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0,
                                     nullptr, nullptr);
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    if (length == 0) {
        flags = 0;
        length = WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    }
    NarrowText narrow;
    narrow.text.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(code_page, flags, text.data(), size, narrow.text.data(), length, nullptr,
                        nullptr);
    narrow.whole = to_wide(narrow.text, charset) == text;
    return narrow;
}

}  // namespace platform
