// Ctrl-C at random moments in the real kescfg: at a menu, in an input, during a save and at the
// device-error prompt. Whenever it comes, the program ends with exit code 1 as after Ctrl-Break,
// gives the terminal back with the settings it found and a blank screen, and leaves KESTRA.CFG
// whole: its old bytes or those of the save, and no temporary file beside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/campaign.h"
#include "tests/support/pty_session.h"
#include "tests/support/read_file.h"
#include "tests/support/seen_texts.h"
#include "tests/support/temp_folder.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using e2e::dump;
using e2e::left_clean;
using e2e::PtySession;
using e2e::xterm_f;
using seen::kCycle;
using seen::kDeviceError;
using seen::kMenuPrompt;
using seen::kNamePrompt;
using seen::kOverwrite;
using seen::kPromptEntry;
using seen::zero_based::kInputRow;
using seen::zero_based::kPromptRow;
using seen::zero_based::kTitleRow;
using seen::zero_based::kWarningRow;
using support::read_file;

// Generous, so that a loaded machine makes a trial slower, never failing.
constexpr int kWaitMs = 20000;
constexpr long kCiTrials = 100;

constexpr int kPromptValueRow = 3;  // 0-based: "PROMPT=" on the Equipment Menu
constexpr char kOldPromptLine[] = "PROMPT=INSERT KESTRA DISK IN DRIVE A:\r\n";

constexpr char kEsc[] = "\x1b";
constexpr char kCtrlC[] = "\x03";

// The inputs reached from the Equipment Menu, by the keys that open them and their prompt.
struct Input {
    const char* name;
    const char* keys;
    const char* prompt;
};
const Input kInputs[] = {
    {"print_path", xterm_f(3), seen::kPrinterPathPrompt},
    {"load_name", xterm_f(6), kNamePrompt},
    {"save_name", xterm_f(8), kNamePrompt},
    {"prompt_entry", xterm_f(9), kPromptEntry},
    {"panx_entry", "\x1b[21~\x1bOR", "Enter KESTRIX's X panning rate,  0-19"},
    {"quit_confirmation", xterm_f(1), seen::kQuitPrompt},
};

// Keys that may follow before the Ctrl-C: none of them saves, loads or quits.
const std::vector<std::string> kMenuKeys = {xterm_f(10), "a", "7", " "};
const std::vector<std::string> kInputKeys = {"q",    "Z",      "4",      "\\",       " ",
                                             "\x7f", "\x1b[D", "\x1b[C", xterm_f(10)};

enum State { kMenu, kInput, kSave, kDeviceErrorPrompt, kStates };
constexpr const char* kStateNames[kStates] = {"menu", "input", "save", "device_error"};

std::string upper(std::string text) {
    for (char& ch : text) {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    }
    return text;
}

// A scratch folder: work/ is kescfg's current directory, with KESTRA.CFG and OTHER.CFG, both
// copies of the example; the shim's count of failures lies beside it.
class Scratch {
public:
    explicit Scratch(const std::string& example) {
        fs::create_directory(work());
        std::ofstream(work() / "KESTRA.CFG", std::ios::binary) << example;
        std::ofstream(work() / "OTHER.CFG", std::ios::binary) << example;
    }
    fs::path work() const { return root_.path() / "work"; }
    fs::path failure_log() const { return root_.path() / "eio.log"; }
    std::size_t failures_made() const {
        std::error_code e;
        std::uintmax_t n = fs::file_size(failure_log(), e);
        return e ? 0 : static_cast<std::size_t>(n);
    }

private:
    support::TempFolder root_{"kescfg-ctrl-c"};
};

// What the file may hold when the program has ended.
struct Expect {
    bool may_keep = true;   // the old bytes
    bool may_save = false;  // the bytes of the save
};

// One trial: kescfg started in a scratch folder, driven to its state, then Ctrl-C.
class Trial {
public:
    Trial(std::uint64_t seed, const std::string& example)
        : seed_(seed), rng_(seed), example_(example), dir_(example) {}

    // Runs the trial in a state of its seed's choice; gives what went wrong, or an empty text.
    std::string run() {
        state_ = static_cast<State>(pick(kStates));
        State state = state_;
        desc_ << "state=" << kStateNames[state];
        std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                        std::string("LD_PRELOAD=") + EIO_SHIM_PATH,
                                        "ASAN_OPTIONS=verify_asan_link_order=0"};
        DeviceFault fault;
        if (state == kDeviceErrorPrompt) {
            fault = plan_fault();
            env.push_back(std::string("KES_EIO_CALL=") + fault.call);
            env.push_back("KES_EIO_LOG=" + dir_.failure_log().string());
            if (fault.transient) env.push_back("KES_EIO_TIMES=" + std::to_string(fault.retries));
        }
        e2e::PtyOptions o;
        o.argv = {KESCFG_PATH};
        o.cwd = dir_.work();
        o.env = env;
        PtySession s(o);
        session_ = &s;

        Expect expect;
        bool reached = reach([&] { return at_menu(seen::kEquipmentMenu) && example_loaded(); },
                             "the Equipment Menu with the example loaded");
        if (reached) {
            switch (state) {
                case kMenu:
                    reached = to_menu();
                    break;
                case kInput:
                    reached = to_input();
                    break;
                case kSave:
                    reached = to_save(expect);
                    break;
                case kDeviceErrorPrompt:
                    reached = to_device_error(fault, expect);
                    break;
                case kStates:
                    break;
            }
        }
        if (reached) check_end(state, fault, expect);
        session_ = nullptr;
        if (problems_.empty()) return {};
        std::ostringstream out;
        out << "seed " << seed_ << " (KES_SEED=" << seed_ << " KES_TRIALS=1 replays it), "
            << desc_.str() << ":" << problems_ << dump(s);
        return out.str();
    }

    State state() const { return state_; }
    bool saved() const { return saved_; }

private:
    struct DeviceFault {
        const char* call = "";
        int retries = 0;         // R answered before the Ctrl-C
        bool transient = false;  // the last retry succeeds
    };

    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    bool coin() { return pick(2) == 1; }

    void problem(const std::string& text) { problems_ += "\n  " + text; }

    bool reach(const std::function<bool()>& done, const std::string& what) {
        if (session_->wait_until(done, kWaitMs)) return true;
        problem("never showed " + what);
        return false;
    }

    bool at_menu(const std::string& title) const {
        const PtySession& s = *session_;
        return s.row_text(kTitleRow) == title && s.row_text(kPromptRow) == kMenuPrompt &&
               !s.cursor_visible();
    }
    bool example_loaded() const { return session_->row_text(0) == seen::kExamplePrint; }

    // Some further keys, each sent alone, and a pause of up to 4 ms, both at random; then
    // Ctrl-C.
    void ctrl_c_soon(const std::vector<std::string>& keys) {
        std::size_t count = pick(5);
        desc_ << " further_keys=";
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& key = keys[pick(keys.size())];
            desc_ << (i ? "," : "") << testing::PrintToString(key);
            session_->send(key);
        }
        ctrl_c_after_pause();
    }
    void ctrl_c_after_pause() {
        long pause_us = coin() ? static_cast<long>(pick(4001)) : 0;
        desc_ << " pause_us=" << pause_us;
        if (pause_us > 0) std::this_thread::sleep_for(std::chrono::microseconds(pause_us));
        session_->send(kCtrlC);
    }

    // One of the seven menus: the six of the cycle by F10s, or the File Menu by a LOAD of
    // OTHER.
    bool to_menu() {
        std::size_t target = pick(8);
        if (target == 7) {
            desc_ << " menu=File Menu";
            session_->send(xterm_f(6));
            if (!reach([&] { return session_->row_text(kInputRow) == "KESTRA"; }, "the LOAD name"))
                return false;
            session_->send(kEsc);  // alone: Esc followed at once by a letter is Alt and the letter
            if (!reach([&] { return session_->row_text(kInputRow).empty(); }, "an empty name"))
                return false;
            session_->send("other\r");
            if (!reach([&] { return at_menu(seen::kFileMenu); }, "the File Menu")) return false;
        } else {
            const char* title = kCycle[target % std::size(kCycle)];
            desc_ << " f10s=" << target << " menu=" << title;
            for (std::size_t i = 0; i < target; ++i) session_->send(xterm_f(10));
            if (!reach([&] { return at_menu(title); }, title)) return false;
        }
        ctrl_c_soon(kMenuKeys);
        return true;
    }

    // An input waiting for its text, with up to 8 characters typed, not waited for.
    bool to_input() {
        const Input& in = kInputs[pick(std::size(kInputs))];
        desc_ << " input=" << in.name;
        session_->send(in.keys);
        if (!reach([&] { return session_->row_text(kPromptRow) == in.prompt; }, in.prompt))
            return false;
        std::string typed;
        for (std::size_t n = pick(9); n > 0; --n) typed += "abxyz0159-\\ "[pick(12)];
        desc_ << " typed=" << testing::PrintToString(typed);
        session_->send(typed);
        ctrl_c_soon(kInputKeys);
        return true;
    }

    // A new PROMPT= value typed and accepted, so that the bytes of a save differ from the old
    // ones; gives those bytes.
    std::optional<std::string> change_a_value() {
        std::string text;
        for (std::size_t n = 1 + pick(16); n > 0; --n) text += "abcKLM0123"[pick(10)];
        desc_ << " new_prompt=" << text;
        PtySession& s = *session_;
        s.send(xterm_f(9));
        if (!reach([&] { return s.row_text(kPromptRow) == kPromptEntry; }, kPromptEntry))
            return std::nullopt;
        s.send(kEsc);
        if (!reach([&] { return s.row_text(kInputRow).empty(); }, "an empty PROMPT entry"))
            return std::nullopt;
        s.send(text + "\r");
        if (!reach(
                [&] {
                    return at_menu(seen::kEquipmentMenu) &&
                           s.row_text(kPromptValueRow) == "PROMPT=" + upper(text);
                },
                "the new PROMPT= value"))
            return std::nullopt;
        std::string bytes = example_;
        std::size_t at = bytes.find(kOldPromptLine);
        if (at == std::string::npos) throw std::runtime_error("the example holds no PROMPT= line");
        return bytes.replace(at, sizeof kOldPromptLine - 1, "PROMPT=" + upper(text) + "\r\n");
    }

    // SAVE under the offered name and the space bar at the overwrite question, the question
    // waited for or not.
    bool start_save() {
        PtySession& s = *session_;
        s.send(std::string(xterm_f(8)) + "\r");
        bool wait = coin();
        desc_ << " waited_for_overwrite=" << wait;
        if (wait && !reach([&] { return s.row_text(kPromptRow) == kOverwrite; }, kOverwrite))
            return false;
        s.send(" ");
        return true;
    }

    bool to_save(Expect& expect) {
        std::optional<std::string> bytes = change_a_value();
        if (!bytes || !start_save()) return false;
        new_bytes_ = *bytes;
        expect.may_save = true;
        ctrl_c_after_pause();
        return true;
    }

    DeviceFault plan_fault() {
        DeviceFault f;
        f.call = coin() ? "fsync" : "write";
        f.retries = static_cast<int>(pick(3));
        f.transient = f.retries > 0 && coin();
        desc_ << " failing=" << f.call << " retries=" << f.retries << " transient=" << f.transient;
        return f;
    }

    // The save meets a failing disk; each R answered tries the call again. Ctrl-C comes at the
    // prompt, or at the menu once a transient fault has let the save through.
    bool to_device_error(const DeviceFault& f, Expect& expect) {
        std::optional<std::string> bytes = change_a_value();
        if (!bytes || !start_save()) return false;
        new_bytes_ = *bytes;
        PtySession& s = *session_;
        auto prompt_after = [&](std::size_t failures) {
            return dir_.failures_made() == failures && s.row_text(kWarningRow) == kDeviceError;
        };
        if (!reach([&] { return prompt_after(1); }, "the device-error prompt")) return false;
        for (int i = 1; i <= f.retries; ++i) {
            s.send(coin() ? "r" : "R");
            bool last = f.transient && i == f.retries;
            if (last && !reach(
                            [&] {
                                return at_menu(seen::kEquipmentMenu) &&
                                       s.row_text(kWarningRow).empty();
                            },
                            "the menu after a retry that worked"))
                return false;
            if (!last && !reach([&] { return prompt_after(static_cast<std::size_t>(i) + 1); },
                                "the prompt again after a retry"))
                return false;
        }
        expect.may_keep = !f.transient;
        expect.may_save = f.transient;
        ctrl_c_after_pause();
        return true;
    }

    void check_end(State state, const DeviceFault& fault, const Expect& expect) {
        PtySession& s = *session_;
        std::optional<e2e::ExitStatus> st = s.wait_exit(kWaitMs);
        if (!st) {
            problem("still running after Ctrl-C");
        } else if (!st->exited) {
            problem("ended by signal " + std::to_string(st->signal));
        } else if (st->code != 1) {
            problem("exit code " + std::to_string(st->code) + ", not 1");
        }
        if (!e2e::same_settings(s.settings(), s.initial_settings()))
            problem("the terminal settings differ from those of the start");
        if (!left_clean(s)) problem("the screen is not left blank with the cursor top left");

        std::string now = read_file(dir_.work() / "KESTRA.CFG");
        bool kept = now == example_;
        saved_ = !kept && now == new_bytes_;
        if (!(kept && expect.may_keep) && !(saved_ && expect.may_save)) {
            problem(std::string("KESTRA.CFG holds ") +
                    (kept     ? "its old bytes"
                     : saved_ ? "the new bytes"
                              : "neither old nor new bytes") +
                    (expect.may_keep ? "" : ", where the save went through") +
                    (expect.may_save ? "" : ", where nothing was saved"));
        }
        if (read_file(dir_.work() / "OTHER.CFG") != example_) problem("OTHER.CFG changed");
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir_.work()))
            names.insert(e.path().filename().string());
        if (names != std::set<std::string>{"KESTRA.CFG", "OTHER.CFG"}) {
            std::string listing;
            for (const std::string& n : names) listing += " " + n;
            problem("the folder holds" + listing);
        }
        if (state == kDeviceErrorPrompt) {
            std::size_t made = dir_.failures_made();
            std::size_t want = static_cast<std::size_t>(fault.retries) + (fault.transient ? 0 : 1);
            if (made != want)
                problem(std::to_string(made) + " failed calls, not " + std::to_string(want));
        }
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    const std::string& example_;
    Scratch dir_;
    PtySession* session_ = nullptr;
    State state_ = kMenu;
    std::ostringstream desc_;
    std::string problems_;
    std::string new_bytes_;
    bool saved_ = false;
};

TEST(CtrlC, EndsWithCodeOneTheTerminalRestoredAndTheFileWhole) {
    Campaign c("ctrl_c", kCiTrials);
    const std::string example = read_file(EXAMPLE_CONFIG);
    ASSERT_NE(example.find(kOldPromptLine), std::string::npos);
    long per_state[kStates] = {};
    long saves_through = 0;  // of the trials in state save, those that found the new bytes
    for (long i = 0; i < c.trials(); ++i) {
        std::uint64_t seed = c.seed() + static_cast<std::uint64_t>(i);
        Trial trial(seed, example);
        std::string failure = trial.run();
        ++per_state[trial.state()];
        if (trial.state() == kSave && trial.saved()) ++saves_through;
        if (!failure.empty()) {
            if (++c.failures <= 5) ADD_FAILURE() << failure;
        }
    }
    for (int st = 0; st < kStates; ++st)
        c.extra += " " + std::string(kStateNames[st]) + "=" + std::to_string(per_state[st]);
    c.extra += " save_new_bytes=" + std::to_string(saves_through) +
               " save_old_bytes=" + std::to_string(per_state[kSave] - saves_through);
    EXPECT_EQ(c.failures, 0);
}

}  // namespace
}  // namespace reliability
