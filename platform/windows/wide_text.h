// Texts in the programs' character set and in the UTF-16 of the Win32 W functions.
#pragma once

#include <string>
#include <string_view>

#include "platform/charset.h"

namespace platform {

// The code page the charset's bytes are in: 65001 for UTF-8, 20127 for ASCII, 437, or its own.
unsigned code_page_of(Charset charset);

// The text in UTF-16; a byte that makes no character of the charset gives U+FFFD.
std::wstring to_wide(std::string_view text, Charset charset);

struct NarrowText {
    std::string text;   // in the charset; a character it lacks as its default one, mostly "?"
    bool whole = true;  // no character was lacking
};

// The UTF-16 text in the charset's bytes.
NarrowText from_wide(std::wstring_view text, Charset charset);

}  // namespace platform
