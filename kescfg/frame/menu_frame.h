// The frame that runs every menu: a menu is a constant description (title, two label lines,
// value rows, key table) and run_menu paints it, reads function keys, highlights the label word
// of the running action and dispatches the function key an action hands back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "kescfg/config/param_table.h"
#include "kescfg/config/value_row.h"
#include "kescfg/frame/editor.h"
#include "kescfg/frame/frame_layout.h"
#include "kescfg/frame/function_key.h"

namespace kescfg {

// What kind of configuration LOAD or SAVE has just handled, told by its name. The values are
// the letters F and S.
enum class FileKind : std::uint8_t {
    kOther = 70,  // 'F': the name does not end in KESTRA.CFG
    kMain = 83,   // 'S': it does, letter case ignored
};

// What LOAD and SAVE give: the function key that ended the name input (none when they ended
// without handling a file), or the kind of configuration handled.
using FileResult = std::variant<FunctionKey, FileKind>;

// An entry or a selection, and LOAD or SAVE.
using Action = FunctionKey (*)(Editor&);
using FileAction = FileResult (*)(Editor&);

// A function key with an action. Its label word stands where the label grid puts F<number>
// and is highlighted while the action runs.
struct MenuKey {
    int number;  // 1 to 9: F10 is NEXT on every menu
    std::string_view word;
    std::variant<Action, FileAction> action;
};

// The column of "NEXT F10" on the label grid. The library menus put it at 66 and the Bill of
// Materials Menu at 63; NEXT is never highlighted, so only their label lines show it.
inline constexpr int kGridNextColumn = label_column(10);

// What a menu shows: painted anew on every visit.
struct MenuLayout {
    std::string_view title;
    std::string_view label1;  // row 21
    std::string_view label2;  // row 22
    bool clear_labels;        // print the label lines with the rest of their rows cleared
    std::span<const ValueRow> rows;
    int next_column = kGridNextColumn;  // where label2 has "NEXT F10"
};

struct Menu {
    const MenuLayout& layout;
    std::span<const MenuKey> keys;
    // A menu's own steps: on_enter runs after the screen is cleared and before the menu is
    // painted (the first menus' automatic load); on_next runs when the menu is left with NEXT.
    void (*on_enter)(Editor&) = nullptr;
    void (*on_next)(Editor&) = nullptr;
    // The result of LOAD or SAVE that ends this menu for the other one of the first pair.
    std::optional<FileKind> hand_over_on = std::nullopt;
};

// How a menu ended: NEXT, or LOAD or SAVE handing over to the other menu of the first pair.
enum class MenuEnd { kNext, kHandOver };

// Paints the layout: banner, title, label lines and value rows, after the screen is cleared.
void paint_menu(Editor& ed, const MenuLayout& layout);

// Runs a menu until NEXT or until LOAD or SAVE hands over.
MenuEnd run_menu(Editor& ed, const Menu& menu);

}  // namespace kescfg
