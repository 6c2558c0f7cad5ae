/*
 * Turns 1-based positions into calls on the video BIOS and DOS. print_line and clear_row go
 * through print_at, which places the cursor, writes both texts and, on request, blanks from
 * wherever the cursor ended. The cursor kept by video_ is the state the relative moves, saves and
 * blanking read back.
 */
#include "kescfg/frame/screen.h"

namespace kescfg {

using platform::kCols;
using platform::kNormalAttr;
using platform::kRows;

void Screen::print_at(int row, int col, std::string_view first, std::string_view second,
                      bool clear) {
    set_cursor(row, col);
    dos_.write_stdout(first);
    dos_.write_stdout(second);
    if (clear) clear_to_eol();
}

void Screen::print_line(int row, std::string_view first, std::string_view second, bool clear) {
    print_at(row, 1, first, second, clear);
}

void Screen::clear_row(int row) {
    print_at(row, 1, "", "", true);
}

void Screen::set_cursor(int row, int col) {
    video_.set_cursor(row - 1, col - 1);
}

void Screen::write_attr_at(int row, int col, std::string_view text, std::uint8_t attr) {
    set_cursor(row, col);
    for (char c : text) {
        video_.write_char_attr(static_cast<std::uint8_t>(c), attr, 1);
        // The BIOS write leaves the cursor in place, so without this step the characters would
        // land on one cell.
        cursor_right();
    }
}

void Screen::clear_to_eol() {
    // Counts from the 0-based cursor column: at column 79 of 80 one cell is blanked, at 0 the
    // whole row.
    video_.write_char_attr(' ', kNormalAttr, kCols - video_.cursor_col());
}

void Screen::cursor_left() {
    video_.set_cursor(video_.cursor_row(), video_.cursor_col() - 1);
}

void Screen::cursor_right() {
    video_.set_cursor(video_.cursor_row(), video_.cursor_col() + 1);
}

void Screen::save_cursor() {
    saved_row_ = video_.cursor_row();
    saved_col_ = video_.cursor_col();
}

void Screen::restore_cursor() {
    video_.set_cursor(saved_row_, saved_col_);
}

void Screen::clear_screen() {
    for (int row = 0; row < kRows; ++row) {
        video_.set_cursor(row, 0);
        video_.write_char_attr(' ', kNormalAttr, kCols);
    }
    video_.set_cursor(0, 0);
}

void Screen::save_video_mode() {
    saved_mode_ = video_.mode();
}

void Screen::restore_video_mode() {
    video_.set_mode(saved_mode_);
}

void Screen::show_cursor() {
    video_.set_cursor_shape(0, 13);
}

void Screen::hide_cursor() {
    video_.set_cursor_shape(31, 31);
}

void Screen::echo_char(std::uint8_t ch) {
    video_.console_out(ch, console_attr_);
}

void Screen::echo_text(std::string_view text) {
    for (char c : text) echo_char(static_cast<std::uint8_t>(c));
}

void Screen::take_console_attr() {
    // Masking with 0x7F drops bit 7, the blink bit: 0x9E becomes 0x1E.
    console_attr_ = video_.cell(video_.cursor_row(), video_.cursor_col()).attr & 0x7F;
}

}  // namespace kescfg
