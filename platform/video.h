// The PC text screen, display page 0, as the video BIOS keeps it: 25 x 80 cells of a character
// byte and an attribute byte, a cursor, a cursor shape and a video mode. Rows and columns are
// 0-based here, as the BIOS counts them. Every write stays inside the 25 x 80 cells. The
// functions named below are those of the video BIOS, interrupt 10h.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr std::uint8_t kNormalAttr = 0x07;     // light grey on black
inline constexpr std::uint8_t kHighlightAttr = 0x70;  // black on light grey
inline constexpr std::uint8_t kBellCode = 7;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = kNormalAttr;
    bool operator==(const Cell&) const = default;
};

class Video {
public:
    Video();

    // Function 00h: set a mode; the screen is blanked, the cursor goes home and takes the
    // mode's default shape. Function 0Fh reads the mode back.
    void set_mode(std::uint8_t mode);
    std::uint8_t mode() const { return mode_; }
    static bool is_text_mode(std::uint8_t mode);

    // Function 01h. Scan lines 0 to 15 lie inside a character cell; a shape that starts
    // outside the cell shows no cursor.
    void set_cursor_shape(std::uint8_t start, std::uint8_t end);
    bool cursor_visible() const { return shape_start_ < 16 && shape_start_ <= shape_end_; }

    // Functions 02h and 03h. A position off the screen is held at its nearest edge.
    void set_cursor(int row, int col);
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }

    // Interrupt 10h function 09h, write character and attribute: the character in the attribute,
    // count times from the cursor on, running on into the next rows and stopping at the end of
    // the screen. The cursor does not move.
    void write_char_attr(std::uint8_t ch, std::uint8_t attr, int count);

    // Teletype output, as standard output puts text on the screen: the character only (the cell
    // keeps its attribute), the cursor one on, wrapping at column 80 and scrolling the screen up
    // at row 25. Code 7 writes nothing and sounds the bell.
    void teletype(std::uint8_t ch);

    // Console direct output: like teletype, but the cell also takes the given attribute.
    void console_out(std::uint8_t ch, std::uint8_t attr);

    const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }

    // Bells sounded since the last call.
    int take_bells();

private:
    static int index(int row, int col) { return row * kCols + col; }
    void advance();
    void scroll_up();

    std::array<Cell, kRows * kCols> cells_{};
    std::uint8_t mode_ = 3;
    std::uint8_t shape_start_ = 6;
    std::uint8_t shape_end_ = 7;
    int row_ = 0;
    int col_ = 0;
    int bells_ = 0;
};

}  // namespace platform
