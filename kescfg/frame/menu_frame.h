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
#include "platform/video.h"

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

// What a menu keeps beyond one action is a state object of the menu's own type, made by whoever
// runs the menu and handed to run_menu, which hands it to the steps that take it. A menu
// without such state has NoState.
struct NoState {};

// An entry or a selection that works on its menu's state.
template <class State>
using StateAction = FunctionKey (*)(Editor&, State&);

// A menu's own step, on the editor alone or on the editor and the menu's state.
template <class State>
using MenuStep = std::variant<void (*)(Editor&), void (*)(Editor&, State&)>;

// A function key with an action. Its label word stands where the label grid puts F<number>
// and is highlighted while the action runs.
template <class State>
struct MenuKeyWith {
    int number;  // 1 to 9: F10 is NEXT on every menu
    std::string_view word;
    std::variant<Action, FileAction, StateAction<State>> action;
};

// What a menu shows: painted anew on every visit.
struct MenuLayout {
    std::string_view title;
    std::string_view label1;  // row 21
    std::string_view label2;  // row 22
    bool clear_labels;        // print the label lines with the rest of their rows cleared
    std::span<const ValueRow> rows;
};

template <class State>
struct MenuWith {
    const MenuLayout& layout;
    std::span<const MenuKeyWith<State>> keys;
    // A menu's own steps: on_enter runs after the screen is cleared and before the menu is
    // painted (the first menus' automatic load); on_next runs when the menu is left with NEXT.
    // A step that holds no function does nothing.
    MenuStep<State> on_enter = {};
    MenuStep<State> on_next = {};
    // The result of LOAD or SAVE that ends this menu for the other one of the first pair.
    std::optional<FileKind> hand_over_on = std::nullopt;
};

using MenuKey = MenuKeyWith<NoState>;
using Menu = MenuWith<NoState>;

// How a menu ended: NEXT, or LOAD or SAVE handing over to the other menu of the first pair.
enum class MenuEnd { kNext, kHandOver };

// Paints the layout: banner, title, label lines and value rows, after the screen is cleared.
void paint_menu(Editor& ed, const MenuLayout& layout);

// The key prompt of a menu, and the wait for a function key.
FunctionKey read_function_key(Editor& ed);

// Calls a step or an action of a menu, with the menu's state when it takes one.
template <class Result, class State>
Result call_step(Result (*step)(Editor&), Editor& ed, State&) {
    return step(ed);
}
template <class Result, class State>
Result call_step(Result (*step)(Editor&, State&), Editor& ed, State& state) {
    return step(ed, state);
}

// Runs a menu's own step, unless it holds no function.
template <class State>
void run_step(Editor& ed, const MenuStep<State>& step, State& state) {
    std::visit(
        [&](auto fn) {
            if (fn != nullptr) call_step(fn, ed, state);
        },
        step);
}

template <class State>
const MenuKeyWith<State>* find_key(const MenuWith<State>& menu, FunctionKey pending_key) {
    for (const MenuKeyWith<State>& key : menu.keys) {
        if (function_key(key.number) == pending_key) return &key;
    }
    return nullptr;
}

// Runs the action of a key with its label word highlighted.
template <class State>
FileResult run_lit(Editor& ed, const MenuKeyWith<State>& key, State& state) {
    int row = label_row(key.number);
    int col = label_column(key.number);
    ed.screen.write_attr_at(row, col, key.word, platform::kHighlightAttr);
    FileResult result = std::visit(
        [&](auto action) -> FileResult { return call_step(action, ed, state); }, key.action);
    ed.screen.write_attr_at(row, col, key.word, platform::kNormalAttr);
    return result;
}

// Runs a menu until NEXT or until LOAD or SAVE hands over, with the state its steps work on.
template <class State>
MenuEnd run_menu(Editor& ed, const MenuWith<State>& menu, State& state) {
    ed.screen.clear_screen();
    run_step(ed, menu.on_enter, state);
    paint_menu(ed, menu.layout);

    FunctionKey pending_key = FunctionKey::kNone;
    for (;;) {
        if (pending_key == FunctionKey::kNone) pending_key = read_function_key(ed);
        if (pending_key == FunctionKey::kF10) {
            run_step(ed, menu.on_next, state);
            return MenuEnd::kNext;
        }
        const MenuKeyWith<State>* key = find_key(menu, pending_key);
        if (key == nullptr) {
            pending_key = FunctionKey::kNone;
            continue;
        }
        FileResult result = run_lit(ed, *key, state);
        if (const FileKind* kind = std::get_if<FileKind>(&result)) {
            // A file of the kind the other menu shows hands over; the other kind asks again.
            if (menu.hand_over_on == *kind) return MenuEnd::kHandOver;
            pending_key = FunctionKey::kNone;
        } else {
            pending_key = std::get<FunctionKey>(result);
        }
    }
}

// Runs a menu without state of its own.
MenuEnd run_menu(Editor& ed, const Menu& menu);

}  // namespace kescfg
