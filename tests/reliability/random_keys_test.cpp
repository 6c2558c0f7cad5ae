// Streams of random keys through the whole editor on the scripted machine: start-up and the
// endless cycle of the seven menus, on a copy of the example configuration. The keyboard checks
// the editor's buffers and the menus' states at every read; QUIT starts a new editor on the
// same stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "kescfg/config/param_table.h"
#include "kescfg/cycle.h"
#include "kescfg/frame/editor.h"
#include "kescfg/lists/bom_halves.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/reliability/campaign.h"
#include "tests/support/scripted.h"
#include "tests/support/seen_texts.h"
#include "tests/support/work_dir.h"

namespace {

using reliability::example_config;
using seen::kMenuTitles;

using kescfg::Editor;
using kescfg::kParamCount;
using kescfg::param_table;

constexpr long kKeysPerTrial = 3000;

// One random key press: an ordinary character (scan -1), or the code 0 followed by scan.
struct Press {
    int code;
    int scan = -1;
};

// '/' and '\' are never typed, so that no name given to LOAD or SAVE (or PRINT's directory)
// reaches outside the scratch folder. Ctrl-Break is left out: it ends the program with code 1.
bool typeable(int c) {
    return c != '/' && c != '\\';
}

Press random_press(std::mt19937_64& rng) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static constexpr char kLettersDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr int kEditKeys[] = {platform::scan::kLeft, platform::scan::kRight,
                                        platform::scan::kUp, platform::scan::kDown,
                                        platform::scan::kDelete};
    int roll = pick(0, 99);
    if (roll < 40) return {kLettersDigits[pick(0, sizeof kLettersDigits - 2)]};
    if (roll < 48) return {13};
    if (roll < 51) return {27};
    if (roll < 55) return {8};
    if (roll < 59) return {' '};
    if (roll < 66) {
        int c = pick(33, 126);
        return {typeable(c) ? c : '.'};
    }
    if (roll < 71) {
        int c = pick(1, 255);
        return {typeable(c) ? c : 1};
    }
    if (roll < 88) return {0, pick(platform::scan::kF1, platform::scan::kF10)};
    if (roll < 95) return {0, kEditKeys[pick(0, std::size(kEditKeys) - 1)]};
    return {0, pick(0, 255)};
}

struct InvariantBroken {
    std::string what;
};

// Serves a fixed count of random key presses, then ends the run with KeysExhausted. Before
// every code it gives it checks the editor and the menus' states it is attached to.
class RandomKeyboard : public platform::Keyboard {
public:
    RandomKeyboard(std::uint64_t seed, long presses) : rng_(seed), left_(presses) {}

    void attach(Editor& ed, kescfg::MenuStates& states, platform::Video& video) {
        ed_ = &ed;
        states_ = &states;
        video_ = &video;
    }

    int read_code() override {
        check();
        if (pending_scan_ >= 0) return remember(std::exchange(pending_scan_, -1));
        if (left_ == 0) throw platform::KeysExhausted{};
        --left_;
        ++presses_;
        Press p = random_press(rng_);
        pending_scan_ = p.scan;
        return remember(p.code);
    }

    long presses() const { return presses_; }
    const std::set<std::string, std::less<>>& titles() const { return titles_; }
    std::string recent() const {
        std::string out;
        for (int c : recent_) out += " " + std::to_string(c);
        return out;
    }

private:
    int remember(int code) {
        recent_.push_back(code);
        if (recent_.size() > 24) recent_.pop_front();
        return code;
    }

    void fail(const std::string& what) const { throw InvariantBroken{what}; }

    void check() {
        for (std::size_t i = 0; i < kParamCount; ++i) {
            // The whole buffer: the value within its longest, and only NULs after it.
            const char* buf = ed_->params.at(i).data();
            std::size_t n = 0;
            while (n <= kescfg::kLongestValue && buf[n] != '\0') ++n;
            if (n > param_table[i].longest)
                fail(std::string(param_table[i].key) + " holds " + std::to_string(n) +
                     " characters");
            for (std::size_t j = n; j <= kescfg::kLongestValue; ++j)
                if (buf[j] != '\0') fail(std::string(param_table[i].key) + " has bytes after it");
        }
        if (ed_->edit_buf.size() > 79) fail("edit_buf holds more than 79 characters");
        const kescfg::BomMenuState& halves = states_->bom_halves;
        for (std::size_t i = 0; i < halves.bom_first.size(); ++i) {
            if (halves.bom_first[i].size() > kescfg::kHalfLength ||
                halves.bom_last[i].size() > kescfg::kHalfLength)
                fail("a half of BOM" + std::to_string(i + 1) + " holds more than 70 characters");
        }
        int row = video_->cursor_row();
        int col = video_->cursor_col();
        if (row < 0 || row >= platform::kRows || col < 0 || col >= platform::kCols)
            fail("cursor at " + std::to_string(row) + "," + std::to_string(col));

        std::string title;
        for (int c = 0; c < platform::kCols; ++c)
            title += static_cast<char>(video_->cell(seen::zero_based::kTitleRow, c).ch);
        title.erase(title.find_last_not_of(' ') + 1);
        for (std::string_view known : kMenuTitles)
            if (title == known) titles_.insert(title);
    }

    std::mt19937_64 rng_;
    long left_;
    long presses_ = 0;
    int pending_scan_ = -1;
    Editor* ed_ = nullptr;
    kescfg::MenuStates* states_ = nullptr;
    platform::Video* video_ = nullptr;
    std::deque<int> recent_;
    std::set<std::string, std::less<>> titles_;
};

// One run of the editor on the machine, from start-up until the program ends or the keys run
// out. Gives the exit code, or nothing when the keys ran out.
std::optional<int> run_editor(RandomKeyboard& keyboard) {
    platform::Video video;
    platform::Dos dos(video, keyboard);
    Editor ed(video, dos);
    kescfg::MenuStates states;
    keyboard.attach(ed, states, video);
    try {
        kescfg::start_up(ed, {});
        kescfg::menu_cycle(ed, states);
    } catch (const platform::KeysExhausted&) {
        return std::nullopt;
    } catch (const platform::ProgramEnd& end) {
        return end.code;
    }
}

// The files of the folder that SAVE made or rewrote since the snapshot was taken.
using Snapshot = std::map<std::string, std::filesystem::file_time_type>;
Snapshot snapshot(const platform::WorkDir& dir) {
    Snapshot s;
    for (const std::string& name : dir.names())
        s[name] = std::filesystem::last_write_time(dir.path() / name);
    return s;
}
long files_written(const Snapshot& before, const Snapshot& after) {
    long n = 0;
    for (const auto& [name, time] : after) {
        auto old = before.find(name);
        if (old == before.end() || old->second != time) ++n;
    }
    return n;
}

TEST(RandomKeys, EveryKeyIsAnsweredAndBuffersStayInLimits) {
    reliability::Campaign c("random_keys", 120);
    const std::string config = example_config();
    ASSERT_FALSE(config.empty()) << EXAMPLE_CONFIG;
    long quits = 0;
    long saves = 0;
    long keys = 0;
    std::set<std::string, std::less<>> titles;
    for (long t = 0; t < c.trials(); ++t) {
        const std::uint64_t seed = c.seed() + static_cast<std::uint64_t>(t);
        platform::WorkDir dir;
        dir.write("KESTRA.CFG", config);
        const Snapshot start = snapshot(dir);
        RandomKeyboard keyboard(seed, kKeysPerTrial);
        std::string failure;
        try {
            for (;;) {
                std::optional<int> code = run_editor(keyboard);
                if (!code) break;
                if (*code != 0) {
                    failure = "the program ended with code " + std::to_string(*code);
                    break;
                }
                ++quits;
            }
        } catch (const InvariantBroken& broken) {
            failure = broken.what;
        } catch (const std::exception& e) {
            failure = std::string("exception: ") + e.what();
        }
        if (failure.empty() && keyboard.presses() != kKeysPerTrial)
            failure = "the run ended after " + std::to_string(keyboard.presses()) + " keys";
        keys += keyboard.presses();
        saves += files_written(start, snapshot(dir));
        titles.insert(keyboard.titles().begin(), keyboard.titles().end());
        if (!failure.empty()) {
            ++c.failures;
            ADD_FAILURE() << failure << " (trial seed " << seed << ", replay with KES_SEED=" << seed
                          << " KES_TRIALS=1; key " << keyboard.presses()
                          << ", last codes:" << keyboard.recent() << ")";
        }
    }
    c.extra = " keys=" + std::to_string(keys) + " quits=" + std::to_string(quits) +
              " files_saved=" + std::to_string(saves) + " menus=" + std::to_string(titles.size());
    // A stream that never leaves the first menu would test little.
    EXPECT_EQ(titles.size(), std::size(kMenuTitles));
}

}  // namespace
