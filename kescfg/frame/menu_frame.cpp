#include "kescfg/frame/menu_frame.h"

#include "platform/keyboard.h"
#include "platform/video.h"

namespace kescfg {

// Prompts and reads the pending key. An extended key that is no function key gives none. A
// function key clears the message that an action left on row 23, before the key's action runs.
FunctionKey read_function_key(Editor& ed) {
    ed.screen.print_at(kPromptRow, 1, "ENTER FUNCTION NUMBER", "", true);
    ed.screen.print_at(kInputRow, 1, "", "", true);
    // Key presses are dropped until an extended one comes; its scan code is the pending key.
    platform::KeyPress press = ed.dos.read_key_press();
    while (!press.extended()) press = ed.dos.read_key_press();
    FunctionKey key = function_key_of(press.scan);
    if (key != FunctionKey::kNone && ed.note_on_warning_row) {
        ed.screen.print_at(kWarningRow, 1, "", "", true);
        ed.note_on_warning_row = false;
    }
    return key;
}

void paint_menu(Editor& ed, const MenuLayout& layout) {
    Screen& s = ed.screen;
    s.print_at(kBannerRow, 1, kBanner, "", true);
    s.print_at(kTitleRow, 1, layout.title, "", true);
    s.print_at(label_row(1), 1, layout.label1, "", layout.clear_labels);
    s.print_at(label_row(2), 1, layout.label2, "", layout.clear_labels);
    for (const ValueRow& row : layout.rows) {
        s.print_at(row.row, 1, key_of(row.param), ed.params.get(row.param), false);
    }
}

MenuEnd run_menu(Editor& ed, const Menu& menu) {
    NoState none;
    return run_menu(ed, menu, none);
}

}  // namespace kescfg
