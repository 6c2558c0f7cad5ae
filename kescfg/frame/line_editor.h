// The one-line editor on row 25, working in edit_buf, and the common entry of one parameter.
#pragma once

#include <cstdint>
#include <string_view>

#include "kescfg/config/fixed_text.h"
#include "kescfg/frame/editor.h"
#include "kescfg/frame/frame_layout.h"
#include "kescfg/frame/function_key.h"

namespace kescfg {

// Edits edit_buf on row 25, from empty or with the text kept. Gives none when the input ended
// with Enter, or the function key that ended it. A line feed (10) or Ctrl-Z (26), which the
// configuration file could not keep, is refused with the bell, as a character past the limit.
FunctionKey edit_line(Editor& ed, bool start_empty);

// Waits for one whole key press after a message: a function key is consumed with both codes.
// Gives the character, or 0 for an extended key.
std::uint8_t wait_key_press(Editor& ed);

// Shows "ILLEGAL ENTRY, PRESS ENTER" on row 24 and waits for one whole key press.
void refuse_entry(Editor& ed);

// Edits one parameter: its value into edit_buf, the prompt on row 24, the edit on row 25; on
// Enter the text is stored and the value row reprinted. Gives none or the ending function key. A
// text that fails the check, or is longer than the value holds, is refused and asked for again
// with the refused text kept, so that it is never stored cut short.
template <class Check>
FunctionKey enter_checked_param(Editor& ed, TextRef value, std::string_view prompt, int row,
                                std::string_view key_text, Check accepts) {
    ed.edit_buf.assign(value.view());
    for (;;) {
        ed.screen.print_line(kPromptRow, prompt);
        FunctionKey key = edit_line(ed, false);
        if (key != FunctionKey::kNone) return key;
        std::string_view text = ed.edit_buf.view();
        if (text.size() <= value.capacity() && accepts(text)) break;
        refuse_entry(ed);
    }
    value.assign(ed.edit_buf.view());
    ed.screen.print_line(row, key_text, value.view());
    return FunctionKey::kNone;
}

// The entry of a text that takes any text it can hold.
FunctionKey enter_text_param(Editor& ed, TextRef value, std::string_view prompt, int row,
                             std::string_view key_text);

// The entry of a parameter, which stores what the parameter's rule accepts (value_rules) and
// refuses the rest.
FunctionKey enter_param(Editor& ed, Param p, std::string_view prompt, int row);

}  // namespace kescfg
