// The scripted machine with an editor on it, for tests: keys from a list, the screen read back.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kescfg/shell/editor.h"
#include "platform/dos.h"
#include "platform/scripted.h"
#include "platform/video.h"

namespace kescfg {

// A fresh, empty directory that is the working directory while the object lives, so that the
// files a test loads and saves are its own.
class WorkDir {
public:
    WorkDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kescfg-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~WorkDir() {
        std::filesystem::current_path(old_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path old_;
};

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
