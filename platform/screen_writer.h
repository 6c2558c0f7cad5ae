// Sends the PC screen to a terminal: keeps a copy of what the terminal shows and, on each
// update, writes only the cells that changed, moving the cursor only where it is not already and
// changing colours only where they differ from what the terminal has now. Nothing is ever reset
// between updates, so one typed character costs one byte. On a terminal whose erase leaves the
// terminal's own background (no "bce"), every cell is written once after a clear, so that each
// one shows the colours it should; elsewhere the cells of the cursor's row are, before the cursor
// first shows there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/charset.h"
#include "platform/video.h"

namespace platform {

// What each byte puts on the terminal, and for each byte the lowest byte that shows the same, so
// that cells which look alike are not rewritten. A byte shows as its code page 437 glyph where
// the charset has that character, otherwise as its ASCII stand-in. Anything that would act as a
// control character or is not a character at all shows as a blank.
struct GlyphTable {
    explicit GlyphTable(Charset charset);

    std::array<std::string, 256> text;
    std::array<std::uint8_t, 256> look;
};

class ScreenWriter {
public:
    // Bytes are shown as the charset allows (see GlyphTable). erase_fills_background tells
    // whether the terminal fills the cells it erases with the current background colour.
    explicit ScreenWriter(Charset charset, bool erase_fills_background = true)
        : glyphs_(charset), erase_fills_background_(erase_fills_background) {}

    // The bytes that make the terminal show the video's cells (in the terminal's top left 25 x
    // 80), its cursor position and whether the cursor shows. Afterwards the writer takes these
    // as what the terminal shows. Empty when nothing changed.
    std::string update(const Video& video);

    // The terminal's contents are unknown (start, resume, resize, a notice written over them):
    // the next update sets the colours, clears the terminal and repaints every non-blank cell,
    // or every cell where erasing does not fill the background.
    void invalidate() { known_ = false; }

    // The SGR parameters for a PC attribute, such as "37;40" for 0x07 and "30;47" for 0x70.
    static std::string sgr_for(std::uint8_t attr);

private:
    void move_to(std::string& out, int row, int col);
    void set_colours(std::string& out, std::uint8_t attr);
    bool rewrite_span(std::string& path, int from, int to, std::size_t limit) const;

    GlyphTable glyphs_;
    bool erase_fills_background_;
    bool known_ = false;
    std::array<Cell, kRows * kCols> shown_{};
    std::array<bool, kRows * kCols> painted_{};  // shown_ holds what the terminal shows there
    std::array<bool, kRows * kCols> erased_{};   // blank from the clear, never written since
    std::uint8_t attr_ = kNormalAttr;            // the terminal's current colours
    int row_ = -1;                               // the terminal's cursor; -1 when not known
    int col_ = -1;
    bool cursor_visible_ = false;
};

}  // namespace platform
