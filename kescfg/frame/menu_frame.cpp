#include "kescfg/frame/menu_frame.h"

#include "platform/keyboard.h"
#include "platform/video.h"

namespace kescfg {

// Prompts and reads the pending key. An extended key that is no function key gives none. A
// function key clears the message that an action left on row 23, before the key's action runs.
FunctionKey read_function_key(Editor& ed) {
    ed.screen.print_line(kPromptRow, "ENTER FUNCTION NUMBER");
    ed.screen.clear_row(kInputRow);
    // Key presses are dropped until an extended one comes; its scan code is the pending key.
    platform::KeyPress press = ed.dos.read_key_press();
    while (!press.extended()) press = ed.dos.read_key_press();
    FunctionKey key = function_key_of(press.scan);
    if (key != FunctionKey::kNone && ed.note_on_warning_row) {
        ed.screen.clear_row(kWarningRow);
        ed.note_on_warning_row = false;
    }
    return key;
}

void paint_menu(Editor& ed, const MenuLayout& layout) {
    Screen& s = ed.screen;
    s.print_line(kBannerRow, kBanner);
    s.print_line(kTitleRow, layout.title);
    s.print_line(label_row(1), layout.label1, "", layout.clear_labels);
    s.print_line(label_row(2), layout.label2, "", layout.clear_labels);
    for (const ValueRow& row : layout.rows) {
        s.print_line(row.row, key_of(row.param), ed.params.get(row.param), false);
    }
}

MenuEnd run_menu(Editor& ed, const Menu& menu) {
    NoState none;
    return run_menu(ed, menu, none);
}

}  // namespace kescfg
