// The one-line editor on row 25, working in edit_buf, and the common entry of one parameter.
#pragma once

#include <cstdint>
#include <string_view>

#include "kescfg/config/fixed_text.h"
#include "kescfg/frame/editor.h"

namespace kescfg {

// Edits edit_buf on row 25, from empty or with the text kept. Gives 0 when the input ended with
// Enter, or the scan code 59 to 68 of the function key that ended it.
std::uint8_t edit_line(Editor& ed, bool start_empty);

// Waits for one whole key press after a message: a function key is consumed with both codes.
// Gives the character, or 0 for an extended key.
std::uint8_t wait_key_press(Editor& ed);

// Shows "ILLEGAL ENTRY, PRESS ENTER" on row 24 and waits for one whole key press.
void refuse_entry(Editor& ed);

// Edits one parameter: its value into edit_buf, the prompt on row 24, the edit on row 25; on
// Enter the text is stored and the value row reprinted. Gives 0 or the ending function key. A
// text that fails the check, or is longer than the value holds, is refused and asked for again
// with the refused text kept, so that it is never stored cut short.
template <class Check>
std::uint8_t enter_checked_param(Editor& ed, TextRef value, std::string_view prompt, int row,
                                 std::string_view key, Check accepts) {
    ed.edit_buf.assign(value.view());
    for (;;) {
        ed.screen.print_at(24, 1, prompt, "", true);
        std::uint8_t result = edit_line(ed, false);
        if (result != 0) return result;
        std::string_view text = ed.edit_buf.view();
        if (text.size() <= value.capacity() && accepts(text)) break;
        refuse_entry(ed);
    }
    value.assign(ed.edit_buf.view());
    ed.screen.print_at(row, 1, key, value.view(), true);
    return 0;
}

// The entry of a parameter that takes any text it can hold.
std::uint8_t enter_text_param(Editor& ed, TextRef value, std::string_view prompt, int row,
                              std::string_view key);

}  // namespace kescfg
