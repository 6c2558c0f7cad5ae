// The frame that runs every menu: a menu is a constant description (title, two label lines,
// value rows, key table) and run_menu paints it, reads function keys, highlights the label word
// of the running action and dispatches the function key an action hands back.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kescfg/config/param_table.h"
#include "kescfg/frame/editor.h"

namespace kescfg {

using Action = std::uint8_t (*)(Editor&);

struct ValueRow {
    int row;
    Param param;  // the key text shown is the parameter's own
};

struct MenuKey {
    std::uint8_t scan;
    std::string_view word;  // highlighted while the action runs
    int row;
    int col;
    Action action;
    // LOAD and SAVE: their results 70 and 83 can hand over to the other first menu.
    bool hands_over = false;
};

// What a menu shows: painted anew on every visit.
struct MenuLayout {
    std::string_view title;
    std::string_view label1;  // row 21
    std::string_view label2;  // row 22
    bool clear_labels;        // print the label lines with the rest of their rows cleared
    std::span<const ValueRow> rows;
};

struct Menu {
    const MenuLayout& layout;
    std::span<const MenuKey> keys;
    // A menu's own steps: on_enter runs after the screen is cleared and before the menu is
    // painted (the first menus' automatic load); on_next runs when the menu is left with NEXT.
    void (*on_enter)(Editor&) = nullptr;
    void (*on_next)(Editor&) = nullptr;
    // The result of LOAD or SAVE that ends this menu for the other one (0: none).
    std::uint8_t hand_over_on = 0;
};

// Paints the layout: banner, title, label lines and value rows, after the screen is cleared.
void paint_menu(Editor& ed, const MenuLayout& layout);

// Runs a menu until NEXT (result 0) or until LOAD or SAVE hands over (result 1).
std::uint8_t run_menu(Editor& ed, const Menu& menu);

}  // namespace kescfg
