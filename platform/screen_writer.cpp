#include "platform/screen_writer.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace platform {

namespace {

// The ANSI colour number of each PC colour 0 to 7.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

int foreground(std::uint8_t attr) {
    return attr & 0x0F;
}
int background(std::uint8_t attr) {
    return (attr >> 4) & 0x07;
}
bool same_colours(std::uint8_t a, std::uint8_t b) {
    return foreground(a) == foreground(b) && background(a) == background(b);
}

std::string foreground_param(std::uint8_t attr) {
    int fg = foreground(attr);
    return std::to_string((fg < 8 ? 30 : 90) + kAnsiColour[fg & 7]);
}

std::string background_param(std::uint8_t attr) {
    return std::to_string(40 + kAnsiColour[background(attr)]);
}

bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}
bool is_invalid(char32_t cp) {
    return (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF;
}

bool same_look(const GlyphTable& table, const Cell& a, const Cell& b) {
    return table.look[a.ch] == table.look[b.ch] && same_colours(a.attr, b.attr);
}

// A relative move with an optional count that is left out when it is 1.
std::string csi_count(int n, char final) {
    std::string s = "\x1b[";
    if (n != 1) s += std::to_string(n);
    s += final;
    return s;
}

std::string cup(int row, int col) {
    std::string s = "\x1b[";
    if (row > 0) s += std::to_string(row + 1);
    if (col > 0) s += ";" + std::to_string(col + 1);
    s += 'H';
    return s;
}

}  // namespace

GlyphTable::GlyphTable(Charset charset) {
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<std::uint8_t>(b);
        char32_t cp = cp437::to_unicode(byte);
        if (is_control(cp) || is_invalid(cp)) cp = U' ';
        std::optional<std::string> shown = charset.terminal_bytes(cp);
        text[b] = shown ? *shown : std::string(1, cp437::ascii_standin(byte));
        look[b] = byte;
        for (int a = 0; a < b; ++a) {
            if (text[a] == text[b]) {
                look[b] = look[a];
                break;
            }
        }
    }
}

std::string ScreenWriter::sgr_for(std::uint8_t attr) {
    return foreground_param(attr) + ";" + background_param(attr);
}

void ScreenWriter::set_colours(std::string& out, std::uint8_t attr) {
    bool fg = foreground(attr) != foreground(attr_);
    bool bg = background(attr) != background(attr_);
    attr_ = attr;
    if (!fg && !bg) return;
    out += "\x1b[";
    if (fg) out += foreground_param(attr);
    if (fg && bg) out += ';';
    if (bg) out += background_param(attr);
    out += 'm';
}

// Appends to path the glyphs the cursor's row already shows in [from, to): writing them again
// moves the cursor over them. Fails if one is in other colours or not painted yet, or path
// reaches limit bytes.
bool ScreenWriter::rewrite_span(std::string& path, int from, int to, std::size_t limit) const {
    for (int c = from; c < to; ++c) {
        const Cell& cell = shown_[row_ * kCols + c];
        if (!painted_[row_ * kCols + c] || !same_colours(cell.attr, attr_)) return false;
        path += glyphs_.text[cell.ch];
        if (path.size() >= limit) return false;
    }
    return true;
}

void ScreenWriter::move_to(std::string& out, int row, int col) {
    if (row == row_ && col == col_) return;
    std::string best = cup(row, col);
    auto consider = [&best](std::string path) {
        if (path.size() < best.size()) best = std::move(path);
    };
    if (row == row_ && col_ >= 0) {
        if (col > col_) {
            consider(csi_count(col - col_, 'C'));
            std::string path;
            if (rewrite_span(path, col_, col, best.size())) consider(path);
        } else {
            consider(std::string(static_cast<std::size_t>(col_ - col), '\b'));
            consider(csi_count(col_ - col, 'D'));
        }
        if (col == 0) {
            consider("\r");
        } else {
            consider("\r" + csi_count(col, 'C'));
            std::string path = "\r";
            if (rewrite_span(path, 0, col, best.size())) consider(path);
        }
    }
    // Line feeds move straight down (output processing is off, so no carriage return comes
    // with them), and never scroll: the target row is on the screen.
    if (row > row_ && row_ >= 0 && col_ >= 0 && row - row_ <= 3) {
        std::string down(static_cast<std::size_t>(row - row_), '\n');
        if (col == 0) {
            consider(down + "\r");
        } else if (col == col_) {
            consider(down);
        } else if (col > col_) {
            consider(down + csi_count(col - col_, 'C'));
        } else {
            consider(down + "\r" + csi_count(col, 'C'));
        }
    }
    out += best;
    row_ = row;
    col_ = col;
}

std::string ScreenWriter::update(const Video& video) {
    std::string out;
    bool fresh = !known_;
    if (fresh) {
        out += "\x1b[" + sgr_for(kNormalAttr) + "m\x1b[H\x1b[2J";
        shown_.fill(Cell{});
        painted_.fill(erase_fills_background_);
        erased_.fill(erase_fills_background_);
        attr_ = kNormalAttr;
        row_ = 0;
        col_ = 0;
        known_ = true;
    }

    // A block cursor takes the foreground of the cell it stands on, and some terminals
    // (alacritty) leave an erased cell in their own foreground, black in a light profile, whatever
    // colour the cursor was given: the erased cells of the cursor's row are written before it
    // shows there.
    if (video.cursor_visible()) {
        for (int c = 0; c < kCols; ++c) {
            int at = video.cursor_row() * kCols + c;
            if (erased_[at]) painted_[at] = false;
        }
    }

    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const Cell& want = video.cell(r, c);
            Cell& shown = shown_[r * kCols + c];
            bool& painted = painted_[r * kCols + c];
            if (painted && same_look(glyphs_, shown, want)) continue;
            move_to(out, r, c);
            set_colours(out, want.attr);
            out += glyphs_.text[want.ch];
            shown = want;
            painted = true;
            erased_[r * kCols + c] = false;
            // After the last column the terminal waits to wrap; where it stands then differs
            // between terminals.
            if (c == kCols - 1) {
                row_ = -1;
                col_ = -1;
            } else {
                col_ = c + 1;
            }
        }
    }

    if (video.cursor_visible()) {
        move_to(out, video.cursor_row(), video.cursor_col());
        if (fresh || !cursor_visible_) out += "\x1b[?25h";
        cursor_visible_ = true;
    } else {
        if (fresh || cursor_visible_) out += "\x1b[?25l";
        cursor_visible_ = false;
    }
    return out;
}

}  // namespace platform
