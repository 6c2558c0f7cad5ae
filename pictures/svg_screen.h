// Pictures of the text screen: the 25 x 80 cells of a platform::Video as an SVG image, each
// byte shown by its code page 437 glyph in the colours of its attribute.
#pragma once

#include <string>

#include "platform/video.h"

namespace pictures {

inline constexpr int kCellWidth = 9;    // px
inline constexpr int kCellHeight = 18;  // px

// The screen as an SVG document, the same bytes for the same cells. The cursor is not drawn.
std::string svg_screen(const platform::Video& video);

// Appends the character as UTF-8 text that XML 1.0 takes: & < > as entities, and a character
// XML does not allow, or one it would read as white space, as U+FFFD.
void append_xml_char(std::string& out, char32_t ch);

}  // namespace pictures
