#include "kescfg/frame/menu_frame.h"

#include "platform/keyboard.h"
#include "platform/video.h"

namespace kescfg {

namespace {

const MenuKey* find_key(const Menu& menu, FunctionKey pending_key) {
    for (const MenuKey& key : menu.keys) {
        if (function_key(key.number) == pending_key) return &key;
    }
    return nullptr;
}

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

// Runs the action of a key with its label word highlighted.
FileResult run_lit(Editor& ed, const MenuKey& key) {
    int row = label_row(key.number);
    int col = label_column(key.number);
    ed.screen.write_attr_at(row, col, key.word, platform::kHighlightAttr);
    FileResult result =
        std::visit([&ed](auto action) -> FileResult { return action(ed); }, key.action);
    ed.screen.write_attr_at(row, col, key.word, platform::kNormalAttr);
    return result;
}

}  // namespace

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
    ed.screen.clear_screen();
    if (menu.on_enter != nullptr) menu.on_enter(ed);
    paint_menu(ed, menu.layout);

    FunctionKey pending_key = FunctionKey::kNone;
    for (;;) {
        if (pending_key == FunctionKey::kNone) pending_key = read_function_key(ed);
        if (pending_key == FunctionKey::kF10) {
            if (menu.on_next != nullptr) menu.on_next(ed);
            return MenuEnd::kNext;
        }
        const MenuKey* key = find_key(menu, pending_key);
        if (key == nullptr) {
            pending_key = FunctionKey::kNone;
            continue;
        }
        FileResult result = run_lit(ed, *key);
        if (const FileKind* kind = std::get_if<FileKind>(&result)) {
            // A file of the kind the other menu shows hands over; the other kind asks again.
            if (menu.hand_over_on == *kind) return MenuEnd::kHandOver;
            pending_key = FunctionKey::kNone;
        } else {
            pending_key = std::get<FunctionKey>(result);
        }
    }
}

}  // namespace kescfg
