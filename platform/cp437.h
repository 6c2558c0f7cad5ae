// The PC character set, code page 437: each byte's glyph for display, and back for input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::cp437 {

// The Unicode character that shows the byte's glyph. 0 and 255 show as a blank; 1 to 31 and 127
// are the PC's pictures (smileys, card suits, arrows, the house), never control characters.
char32_t to_unicode(std::uint8_t byte);

// The byte whose glyph is this character, if code page 437 has it. U+0000 to U+001F and U+007F
// have none: they are control characters, not glyphs.
std::optional<std::uint8_t> from_unicode(char32_t ch);

// A printable ASCII character (32 to 126) that stands in for the byte's glyph on a terminal
// without UTF-8.
char ascii_standin(std::uint8_t byte);

// Appends the character's UTF-8 bytes.
void append_utf8(std::string& out, char32_t ch);

}  // namespace platform::cp437
