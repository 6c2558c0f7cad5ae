/*
 * Holds the screen as one array in row order, so a run of cells passes into the next row by plain
 * counting. teletype and console_out store at the cursor, then advance() wraps and scrolls, which
 * leaves the cursor on a valid cell for the next write. Bells are only counted, until take_bells()
 * collects them.
 */
#include "platform/video.h"

#include <algorithm>
#include <utility>

namespace platform {

Video::Video() {
    set_mode(3);
}

bool Video::is_text_mode(std::uint8_t mode) {
    return mode <= 3 || mode == 7;
}

void Video::set_mode(std::uint8_t mode) {
    mode_ = mode;
    cells_.fill(Cell{});
    row_ = 0;
    col_ = 0;
    shape_start_ = 6;
    shape_end_ = 7;
}

void Video::set_cursor_shape(std::uint8_t start, std::uint8_t end) {
    shape_start_ = start;
    shape_end_ = end;
}

void Video::set_cursor(int row, int col) {
    row_ = std::clamp(row, 0, kRows - 1);
    col_ = std::clamp(col, 0, kCols - 1);
}

void Video::write_char_attr(std::uint8_t ch, std::uint8_t attr, int count) {
    int first = index(row_, col_);
    // A negative count writes nothing. From row 24, column 70, first is 1990, so a count of 1000
    // stops at 2000, after ten cells.
    int last = std::min(first + std::max(count, 0), kRows * kCols);
    for (int i = first; i < last; ++i) cells_[i] = Cell{ch, attr};
}

void Video::teletype(std::uint8_t ch) {
    if (ch == kBellCode) {
        ++bells_;
        return;
    }
    cells_[index(row_, col_)].ch = ch;
    advance();
}

void Video::console_out(std::uint8_t ch, std::uint8_t attr) {
    if (ch == kBellCode) {
        ++bells_;
        return;
    }
    cells_[index(row_, col_)] = Cell{ch, attr};
    advance();
}

int Video::take_bells() {
    return std::exchange(bells_, 0);
}

void Video::advance() {
    if (++col_ < kCols) return;
    col_ = 0;
    if (++row_ < kRows) return;
    row_ = kRows - 1;
    scroll_up();
}

void Video::scroll_up() {
    // The ranges overlap, which std::copy allows because the destination starts before the source.
    std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
    std::fill(cells_.end() - kCols, cells_.end(), Cell{});
}

}  // namespace platform
