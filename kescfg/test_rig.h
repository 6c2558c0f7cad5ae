// The scripted machine with an editor on it, for tests: keys from a list, the screen read back.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kescfg/shell/editor.h"
#include "platform/dos.h"
#include "platform/scripted.h"
#include "platform/video.h"
#include "platform/work_dir.h"

namespace kescfg {

using platform::WorkDir;

struct Rig {
    platform::Video video;
    platform::ScriptedKeyboard keyboard;
    platform::Dos dos{video, keyboard};
    Editor ed{video, dos};

    // Runs body with the keys pushed, until it returns, the keys run out or the program ends.
    // Gives the exit code when the program ended.
    std::optional<int> run(const platform::Keys& keys, const std::function<void()>& body) {
        keyboard.push(keys);
        try {
            body();
        } catch (const platform::KeysExhausted&) {
        } catch (const platform::ProgramEnd& end) {
            return end.code;
        }
        return std::nullopt;
    }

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
    bool screen_blank() const {
        for (int r = 0; r < platform::kRows; ++r)
            for (int c = 0; c < platform::kCols; ++c)
                if (!(video.cell(r, c) == platform::Cell{})) return false;
        return true;
    }
};

}  // namespace kescfg
