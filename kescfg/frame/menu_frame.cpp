#include "kescfg/frame/menu_frame.h"

#include "platform/keyboard.h"
#include "platform/video.h"

namespace kescfg {

namespace {

const MenuKey* find_key(const Menu& menu, std::uint8_t scan) {
    for (const MenuKey& key : menu.keys) {
        if (key.scan == scan) return &key;
    }
    return nullptr;
}

// Prompts and reads keys until an extended key arrives; ordinary characters are dropped.
std::uint8_t read_function_key(Editor& ed) {
    ed.screen.print_at(24, 1, "ENTER FUNCTION NUMBER", "", true);
    ed.screen.print_at(25, 1, "", "", true);
    while (ed.dos.read_key() != 0) {
    }
    return ed.dos.read_key();
}

}  // namespace

void paint_menu(Editor& ed, const MenuLayout& layout) {
    Screen& s = ed.screen;
    s.print_at(19, 1, kBanner, "", true);
    s.print_at(20, 1, layout.title, "", true);
    s.print_at(21, 1, layout.label1, "", layout.clear_labels);
    s.print_at(22, 1, layout.label2, "", layout.clear_labels);
    for (const ValueRow& row : layout.rows) {
        s.print_at(row.row, 1, key_of(row.param), ed.params.get(row.param), false);
    }
}

std::uint8_t run_menu(Editor& ed, const Menu& menu) {
    ed.screen.clear_screen();
    if (menu.on_enter != nullptr) menu.on_enter(ed);
    paint_menu(ed, menu.layout);

    std::uint8_t pending = 0;
    for (;;) {
        if (pending == 0) pending = read_function_key(ed);
        if (pending == platform::scan::kF10) {
            if (menu.on_next != nullptr) menu.on_next(ed);
            return 0;
        }
        const MenuKey* key = find_key(menu, pending);
        if (key == nullptr) {
            pending = 0;
            continue;
        }
        ed.screen.write_attr_at(key->row, key->col, key->word, platform::kHighlightAttr);
        std::uint8_t result = key->action(ed);
        ed.screen.write_attr_at(key->row, key->col, key->word, platform::kNormalAttr);
        if (key->hands_over && menu.hand_over_on != 0 && result == menu.hand_over_on) return 1;
        pending = result;
    }
}

}  // namespace kescfg
