// The scripted machine with an editor on it, for tests: keys from a list, the screen read back.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kescfg/frame/editor.h"
#include "kescfg/frame/menu_frame.h"
#include "platform/dos.h"
#include "platform/video.h"
#include "tests/support/scripted.h"
#include "tests/support/work_dir.h"

namespace kescfg {

using platform::WorkDir;

// The words of a key script.
using platform::backspace;
using platform::ctrl_break;
using platform::enter;
using platform::esc;
using platform::ext;
using platform::fkey;
using platform::keys;
using platform::Keys;
using platform::line;

struct Rig {
    platform::Video video;
    platform::ScriptedKeyboard keyboard;
    platform::Dos dos{video, keyboard};
    Editor ed{video, dos};

    // Runs body with the keys pushed, until it returns, the keys run out or the program ends.
    // Gives the exit code when the program ended.
    std::optional<int> run(const Keys& keys, const std::function<void()>& body) {
        keyboard.push(keys);
        try {
            body();
        } catch (const platform::KeysExhausted&) {
        } catch (const platform::ProgramEnd& end) {
            return end.code;
        }
        return std::nullopt;
    }

    // Runs an action, or a menu, on the screen as start-up leaves it (the cursor hidden). Gives
    // its result, or how the menu ended, when it returned before the keys ran out.
    template <class Result>
    std::optional<Result> visit(Result (*action)(Editor&), const Keys& keys) {
        return visit_with<Result>([&] { return action(ed); }, keys);
    }
    std::optional<MenuEnd> visit(const Menu& menu, const Keys& keys) {
        return visit_with<MenuEnd>([&] { return run_menu(ed, menu); }, keys);
    }
    // The same for an action or a menu that works on a state of its menu, made by the test.
    template <class Result, class State>
    std::optional<Result> visit(Result (*action)(Editor&, State&), State& state, const Keys& keys) {
        return visit_with<Result>([&] { return action(ed, state); }, keys);
    }
    template <class State>
    std::optional<MenuEnd> visit(const MenuWith<State>& menu, State& state, const Keys& keys) {
        return visit_with<MenuEnd>([&] { return run_menu(ed, menu, state); }, keys);
    }
    template <class Result>
    std::optional<Result> visit_with(const std::function<Result()>& body, const Keys& keys) {
        ed.screen.hide_cursor();
        std::optional<Result> result;
        exit_code = run(keys, [&] { result = body(); });
        return result;
    }
    std::optional<int> exit_code;  // of the last visit, when the program ended in it

    // Row r (1-based) as 80 characters, and without its trailing blanks.
    std::string row(int r) const {
        std::string text;
        for (int c = 0; c < platform::kCols; ++c)
            text += static_cast<char>(video.cell(r - 1, c).ch);
        return text;
    }
    std::string text(int r) const {
        std::string t = row(r);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }
    std::uint8_t attr(int r, int c) const { return video.cell(r - 1, c - 1).attr; }
    // The cursor, 1-based.
    int cursor_row() const { return video.cursor_row() + 1; }
    int cursor_col() const { return video.cursor_col() + 1; }
    // The cells not in the normal attribute, as "row,col".
    std::vector<std::string> lit_cells() const {
        std::vector<std::string> lit;
        for (int r = 1; r <= platform::kRows; ++r)
            for (int c = 1; c <= platform::kCols; ++c)
                if (attr(r, c) != platform::kNormalAttr) lit.push_back(cell_name(r, c));
        return lit;
    }
    // The n cells from row, col on, named as lit_cells names them.
    static std::vector<std::string> cells(int row, int col, std::size_t n) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(cell_name(row, col + static_cast<int>(i)));
        return out;
    }
    static std::string cell_name(int r, int c) {
        return std::to_string(r) + "," + std::to_string(c);
    }

    // Gives every parameter a text of its own ("V0" to "V34"), so that a write to the wrong one
    // shows in others_changed.
    void own_texts() {
        for (std::size_t i = 0; i < kParamCount; ++i) ed.params.at(i).assign(own_text(i));
    }
    static std::string own_text(std::size_t i) { return "V" + std::to_string(i); }
    // The keys of the parameters other than p that no longer hold their own text.
    std::vector<std::string> others_changed(Param p) const {
        std::vector<std::string> changed;
        for (std::size_t i = 0; i < kParamCount; ++i) {
            if (i != static_cast<std::size_t>(p) && ed.params.get(i) != own_text(i))
                changed.emplace_back(param_table[i].key);
        }
        return changed;
    }

    bool screen_blank() const {
        for (int r = 0; r < platform::kRows; ++r)
            for (int c = 0; c < platform::kCols; ++c)
                if (!(video.cell(r, c) == platform::Cell{})) return false;
        return true;
    }
};

// How the results read in a failing test.
inline void PrintTo(FunctionKey key, std::ostream* os) {
    if (key == FunctionKey::kNone) {
        *os << "no key";
    } else {
        *os << "F" << key_number(key);
    }
}
inline void PrintTo(FileKind kind, std::ostream* os) {
    *os << (kind == FileKind::kMain ? "the main configuration (83)" : "another configuration (70)");
}
inline void PrintTo(MenuEnd end, std::ostream* os) {
    *os << (end == MenuEnd::kNext ? "NEXT" : "hand over");
}

}  // namespace kescfg
