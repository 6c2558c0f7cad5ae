// Texts of code page 437 bytes as the programs write them to standard output and read them from
// their arguments, in the characters of the locale, as the screen shows them and the keyboard
// types them; and texts from outside in the programs' messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/charset.h"

namespace platform {

// The text in the locale's characters: under UTF-8 each byte is its glyph, control codes
// included; under another character set each byte whose glyph it has. Any other byte is written
// as "?", so that nothing written can act as a control of a terminal.
std::string to_locale_text(std::string_view bytes, Charset charset);

struct CodePageText {
    std::string bytes;  // the text in code page 437
    std::string fault;  // why there is none: a character it lacks, or bytes that make none
};

// The code page 437 bytes of a text in the locale's characters. A byte below 128 stands for
// itself, as a key typed; each other character gives the byte whose glyph it is.
CodePageText from_locale_text(std::string_view text, Charset charset);

// A text from outside the programs (an argument, a file name, an environment value, a system
// message) as every message shows it: each byte that a terminal could take for a control written
// as \xNN, so that the message stays one line and drives no terminal. Those are the bytes 0 to 31
// and 127 and the C1 controls of the character set: under UTF-8 the characters U+0080 to U+009F
// (as \xc2\xNN) and each byte that makes no character; under ASCII every byte above 127; under
// code page 437 none above 127; under a Windows code page the bytes of the characters U+0080 to
// U+009F and each byte that makes no character; under another character set the bytes 128 to
// 159. Any other text is kept as it is.
std::string escape_controls(std::string_view text, Charset charset);

}  // namespace platform
