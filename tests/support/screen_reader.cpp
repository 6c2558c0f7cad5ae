/*
 * Passes a program's output to a libvterm terminal and reads cells, text and cursor back from it.
 * When erasing must not fill with the current background, the bytes first go through
 * EraseToDefault, which wraps the filling sequences in colour changes. libvterm reports cursor
 * visibility, scrolled-off lines and replies through callbacks that write into the reader; the
 * rest is asked of libvterm at each call, so there is no copy of the screen to keep in step.
 */
#include "tests/support/screen_reader.h"

#include <vterm.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace support {

namespace {

// Gives the palette index, -1 for the terminal's default colour and -2 for a direct RGB colour.
int palette_index(const VTermColor& c, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;
}

// libvterm marks the right half of a double-width character with this in chars[0].
constexpr std::uint32_t kWideRightHalf = 0xFFFFFFFF;

// The final bytes of the control sequences that fill cells with the background: erase in
// display and in line, erase, insert and delete characters, insert and delete lines, scroll.
constexpr std::string_view kFillingFinals = "JKX@PLMST";

// The background that an SGR sequence's parameters leave in force, starting from background.
std::string background_after(std::string_view params, std::string background) {
    // An empty parameter counts as 0, so a bare "ESC[m" gives the single number 0, a reset.
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = params.find(';', start);
        std::string_view p = params.substr(start, end - start);
        int n = 0;
        for (char c : p) n = (c >= '0' && c <= '9') ? n * 10 + (c - '0') : n;
        numbers.push_back(n);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        int n = numbers[i];
        bool extended = (n == 38 || n == 48) && i + 1 < numbers.size();
        // Numbers that belong to an extended colour are stepped over: 5 is followed by an index, 2
        // by three components. In "38;5;44" the 44 is thus a foreground index and leaves the
        // background alone.
        std::size_t extra = !extended ? 0 : numbers[i + 1] == 5 ? 2 : numbers[i + 1] == 2 ? 4 : 1;
        if (n == 0 || n == 49) {
            background = "49";
        } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
            background = std::to_string(n);
        } else if (n == 48 && extended) {
            background.clear();
            // Keeps the whole group, such as "48;5;17", so that it can be sent again as it stands;
            // the bound on k covers a group cut short.
            for (std::size_t k = i; k <= i + extra && k < numbers.size(); ++k) {
                background += (k > i ? ";" : "") + std::to_string(numbers[k]);
            }
        }
        i += extra;
    }
    return background;
}

}  // namespace

// Takes the complete sequence in pending_. With background 44 in force, "ESC[K" comes out as
// "ESC[49m", "ESC[K", "ESC[44m", so the erased cells get the default background and later text
// still gets 44.
void EraseToDefault::finish_csi(std::string& out) {
    std::string_view seq = pending_;
    char final = seq.back();
    std::string_view params = seq.substr(2, seq.size() - 3);
    // A first byte outside '0' to ';' marks a private sequence: "ESC[>4;2m" ends in m but sets no
    // colours.
    bool is_private = !params.empty() && (params[0] < '0' || params[0] > ';');
    if (final == 'm' && !is_private) {
        background_ = background_after(params, background_);
        out += seq;
    } else if (kFillingFinals.find(final) != std::string_view::npos) {
        out += "\x1b[49m";
        out += seq;
        out += "\x1b[" + background_ + "m";
    } else {
        out += seq;
    }
    // Cleared last, because seq and params are views into pending_.
    pending_.clear();
}

// The length of pending_ is the state: empty in plain text, one byte after ESC, more inside a
// control sequence. It lasts between calls, so a sequence split over two reads is still
// recognised; its bytes are held back until it ends.
std::string EraseToDefault::rewrite(std::string_view bytes) {
    std::string out;
    for (char byte : bytes) {
        if (byte == '\x1b') {  // starts a sequence, and cuts short one that has not ended
            out += pending_;
            pending_ = byte;
        } else if (pending_.empty()) {
            out += byte;
        } else if (pending_.size() == 1) {
            if (byte == 'c') background_ = "49";  // a full reset
            pending_ += byte;
            if (byte != '[') {
                out += pending_;
                pending_.clear();
            }
        } else if (byte >= 0x20 && byte <= 0x3F) {
            pending_ += byte;
        } else if (byte >= 0x40 && byte <= 0x7E) {
            pending_ += byte;
            finish_csi(out);
        } else {  // no part of a control sequence: passed on as it came
            out += pending_;
            out += byte;
            pending_.clear();
        }
    }
    return out;
}

// libvterm takes plain function pointers, so these are static and get the reader back through
// user. Returning 1 tells libvterm the event was handled.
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
        // Static because libvterm keeps the pointer to the table, not a copy. Entries left null
        // are not called.
        static const VTermScreenCallbacks callbacks = [] {
            VTermScreenCallbacks c{};
            c.settermprop = settermprop;
            c.sb_pushline = pushline;
            return c;
        }();
        return callbacks;
    }
};

ScreenReader::ScreenReader(int rows, int cols, bool erase_fills_background)
    : vt_(vterm_new(rows, cols)), erase_fills_background_(erase_fills_background) {
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, ScreenCallbacks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    // Set before the reset below, so that the cursor visibility the reset reports reaches the
    // reader. libvterm now holds this, so the reader must stay at its address.
    vterm_screen_set_callbacks(screen_, &ScreenCallbacks::screen(), this);
    // Without this, a program's switch to the alternate screen would not get a separate buffer.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

ScreenReader::~ScreenReader() {
    // Frees the screen layer too, so screen_ needs no release of its own.
    vterm_free(vt_);
}

void ScreenReader::feed(std::string_view bytes) {
    if (erase_fills_background_) {
        vterm_input_write(vt_, bytes.data(), bytes.size());
    } else {
        std::string rewritten = erase_to_default_.rewrite(bytes);
        vterm_input_write(vt_, rewritten.data(), rewritten.size());
    }
}

void ScreenReader::resize(int rows, int cols) {
    vterm_set_size(vt_, rows, cols);
}

std::string ScreenReader::take_replies() {
    // Leaves replies_ empty, so each reply is handed out once.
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
    // A position off the screen gives a default ScreenCell.
    if (row < 0 || row >= rows() || col < 0 || col >= cols()) return out;
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
        // The right half of a wide character therefore has empty text.
        if (c.chars[i] == kWideRightHalf) break;
        out.text += static_cast<char32_t>(c.chars[i]);
    }
    out.fg = palette_index(c.fg, true);
    out.bg = palette_index(c.bg, false);
    // Colours are given as they appear: 7 on 0 in reverse video reads as fg 0, bg 7. A default
    // colour moves across as -1.
    if (c.attrs.reverse) std::swap(out.fg, out.bg);
    out.width = c.width;
    return out;
}

std::string ScreenReader::row_text(int row) const {
    std::string out;
    for (int col = 0; col < cols(); ++col) {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        // A wide character is added once for its two columns, so an offset in the text can be
        // smaller than the screen column.
        if (c.chars[0] == kWideRightHalf) continue;
        if (c.chars[0] == 0) out += ' ';
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
            platform::cp437::append_utf8(out, static_cast<char32_t>(c.chars[i]));
        }
    }
    // In an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

int ScreenReader::cursor_row() const {
    VTermPos pos{};
    // The position comes from libvterm's state layer and counts from 0.
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

int ScreenReader::cursor_col() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

}  // namespace support
