/*
 * Edits one line on row 25 in the shared edit_buf and reports how it ended: kNone for Enter,
 * otherwise the function key pressed. A function key leaves the edited text in the buffer, so
 * callers take it only on kNone. The two parameter functions differ just in the check they hand to
 * enter_checked_param.
 */
#include "kescfg/frame/line_editor.h"

#include "common/ascii.h"
#include "common/control_codes.h"
#include "kescfg/config/value_rules.h"
#include "platform/keyboard.h"

namespace kescfg {

namespace {

// Clears from the cursor to the end of the row and echoes the text from the insertion point
// on, leaving the cursor where it was.
void redraw(Editor& ed, std::size_t point) {
    // The cursor must already stand at point. Clearing first removes the last character, which a
    // shortened text no longer covers.
    ed.screen.clear_to_eol();
    ed.screen.save_cursor();
    ed.screen.echo_text(ed.edit_buf.view().substr(point));
    ed.screen.restore_cursor();
}

}  // namespace

FunctionKey edit_line(Editor& ed, bool start_empty) {
    Screen& s = ed.screen;
    if (start_empty) {
        s.clear_row(kInputRow);
        ed.edit_buf.clear();
    } else {
        s.print_line(kInputRow, ed.edit_buf.view());
    }
    // From here on, point and the screen cursor must move in step, or edits would hit another
    // character than the one shown.
    std::size_t point = ed.edit_buf.size();
    s.show_cursor();

    for (;;) {
        platform::KeyPress press = ed.dos.read_key_press();
        std::uint8_t code = press.code;
        std::size_t end = ed.edit_buf.size();
        if (press.extended()) {
            std::uint8_t scan = press.scan;
            if (FunctionKey key = function_key_of(scan); key != FunctionKey::kNone) {
                s.hide_cursor();
                return key;
            }
            if (scan == platform::scan::kLeft && point > 0) {
                s.cursor_left();
                --point;
            } else if (scan == platform::scan::kRight && point < end) {
                s.cursor_right();
                ++point;
            } else if (scan == platform::scan::kDelete && point < end) {
                ed.edit_buf.erase(point);
                redraw(ed, point);
            }
        } else if (code == ascii::kEnter) {
            s.hide_cursor();
            return FunctionKey::kNone;
        } else if (code == ascii::kBackspace) {
            if (point > 0) {
                // Stepping back first makes erase hit the character left of the cursor: in ABC
                // with point 2, B goes and C is redrawn from point 1.
                --point;
                ed.edit_buf.erase(point);
                s.cursor_left();
                redraw(ed, point);
            }
        } else if (code == ascii::kEsc) {
            // Esc does not leave the editor; Enter pressed next accepts an empty line.
            ed.edit_buf.clear();
            point = 0;
            s.clear_row(kInputRow);
        } else {
            code = ascii::to_upper(code);
            // The text may start longer than kEditLimit, as a 79-character name does; typing then
            // rings the bell until deletions bring it down to 69.
            if (!value_may_hold(code) || end >= kEditLimit) {
                s.echo_char(platform::kBellCode);
            } else if (point == end) {
                s.echo_char(code);
                ed.edit_buf.insert(point, static_cast<char>(code));
                ++point;
            } else {
                ed.edit_buf.insert(point, static_cast<char>(code));
                // redraw puts the cursor back where it was, so it has to step over the new
                // character: X typed at point 1 of AB gives AXB with point 2.
                redraw(ed, point);
                s.cursor_right();
                ++point;
            }
        }
    }
}

FunctionKey enter_text_param(Editor& ed, TextRef value, std::string_view prompt, int row,
                             std::string_view key_text) {
    return enter_checked_param(ed, value, prompt, row, key_text,
                               [](std::string_view) { return true; });
}

// An empty text from refusal means that the value is accepted.
FunctionKey enter_param(Editor& ed, Param p, std::string_view prompt, int row) {
    return enter_checked_param(ed, ed.params[p], prompt, row, key_of(p),
                               [p](std::string_view text) { return refusal(p, text).empty(); });
}

// An extended key gives 0, so F1 at SAVE's overwrite question counts as a no.
std::uint8_t wait_key_press(Editor& ed) {
    return ed.dos.read_key_press().code;
}

void refuse_entry(Editor& ed) {
    ed.screen.print_line(kPromptRow, "ILLEGAL ENTRY, PRESS ENTER");
    wait_key_press(ed);
}

}  // namespace kescfg
