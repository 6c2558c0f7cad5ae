#include "tests/support/screen_reader.h"

#include <vterm.h>

#include <cstdint>
#include <utility>

#include "platform/cp437.h"

namespace support {

namespace {

int palette_index(const VTermColor& c, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;
}

// libvterm marks the right half of a double-width character with this in chars[0].
constexpr std::uint32_t kWideRightHalf = 0xFFFFFFFF;

}  // namespace

struct ScreenCallbacks {
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) {
            static_cast<ScreenReader*>(user)->cursor_visible_ = val->boolean != 0;
        }
        return 1;
    }
    static int pushline(int, const VTermScreenCell*, void* user) {
        ++static_cast<ScreenReader*>(user)->lines_scrolled_off_;
        return 1;
    }
    static void output(const char* bytes, std::size_t len, void* user) {
        static_cast<ScreenReader*>(user)->replies_.append(bytes, len);
    }
    static const VTermScreenCallbacks& screen() {
        static const VTermScreenCallbacks callbacks = [] {
            VTermScreenCallbacks c{};
            c.settermprop = settermprop;
            c.sb_pushline = pushline;
            return c;
        }();
        return callbacks;
    }
};

ScreenReader::ScreenReader(int rows, int cols) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, ScreenCallbacks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &ScreenCallbacks::screen(), this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

ScreenReader::~ScreenReader() {
    vterm_free(vt_);
}

void ScreenReader::feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
}

void ScreenReader::resize(int rows, int cols) {
    vterm_set_size(vt_, rows, cols);
}

std::string ScreenReader::take_replies() {
    return std::exchange(replies_, {});
}

int ScreenReader::rows() const {
    int rows = 0;
    int cols = 0;
    vterm_get_size(vt_, &rows, &cols);
    return rows;
}

int ScreenReader::cols() const {
    int rows = 0;
    int cols = 0;
    vterm_get_size(vt_, &rows, &cols);
    return cols;
}

ScreenCell ScreenReader::cell(int row, int col) const {
    ScreenCell out;
    if (row < 0 || row >= rows() || col < 0 || col >= cols()) return out;
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
        if (c.chars[i] == kWideRightHalf) break;
        out.text += static_cast<char32_t>(c.chars[i]);
    }
    out.fg = palette_index(c.fg, true);
    out.bg = palette_index(c.bg, false);
    if (c.attrs.reverse) std::swap(out.fg, out.bg);
    out.width = c.width;
    return out;
}

std::string ScreenReader::row_text(int row) const {
    std::string out;
    for (int col = 0; col < cols(); ++col) {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        if (c.chars[0] == kWideRightHalf) continue;
        if (c.chars[0] == 0) out += ' ';
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
            platform::cp437::append_utf8(out, static_cast<char32_t>(c.chars[i]));
        }
    }
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

int ScreenReader::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

int ScreenReader::cursor_col() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

}  // namespace support
