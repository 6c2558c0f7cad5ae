// A terminal emulator (libvterm) fed with bytes, read back as a user would see its screen:
// characters, colours, cursor. The pty session reads a program's screen through it, and the
// screen writer's tests read the writer's output through it. libvterm fills the cells it erases
// with the current background ("bce"); it can also be made to act as a terminal that erases to
// its default background, as GNU screen does.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace support {

struct ScreenCell {
    std::u32string text;  // the character(s) in the cell; empty for an untouched blank
    // As seen: palette index, -1 for the terminal's default, -2 for a direct (RGB) colour;
    // reverse video already applied.
    int fg = -1;
    int bg = -1;
    int width = 1;  // 2 for the left half of a double-width character
};

// Sends each erase sequence with the default background and then puts the colour in force back,
// so that a terminal that fills erased cells with the current background erases to its default
// one instead. Sequences cut between two pieces of the stream are kept until they end.
class EraseToDefault {
public:
    std::string rewrite(std::string_view bytes);

private:
    void finish_csi(std::string& out);

    std::string pending_;            // an unfinished escape sequence
    std::string background_ = "49";  // the SGR parameters of the background in force
};

class ScreenReader {
public:
    // With erase_fills_background false, erased cells show the default background (-1).
    ScreenReader(int rows, int cols, bool erase_fills_background = true);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Reads bytes as the terminal would receive them.
    void feed(std::string_view bytes);
    void resize(int rows, int cols);
    // What the terminal answers to the queries it was fed, as it would send them to the
    // program; taken once.
    std::string take_replies();

    int rows() const;
    int cols() const;
    // 0-based row and column; outside the screen: an untouched blank.
    ScreenCell cell(int row, int col) const;
    std::string row_text(int row) const;  // UTF-8, trailing blanks removed
    int cursor_row() const;
    int cursor_col() const;
    bool cursor_visible() const { return cursor_visible_; }
    // Lines that left the top of the screen as it scrolled.
    int lines_scrolled_off() const { return lines_scrolled_off_; }

private:
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool erase_fills_background_;
    EraseToDefault erase_to_default_;
    std::string replies_;
    bool cursor_visible_ = true;
    int lines_scrolled_off_ = 0;
    friend struct ScreenCallbacks;
};

}  // namespace support
