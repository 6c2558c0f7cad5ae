// What the end-to-end tests of kescfg share: the real kescfg started on a pseudo-terminal in a
// fresh folder (KescfgRun), the menu screens as the user should see them, and the checks of
// colours, menus and the QUIT confirmation.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pty_session.h"
#include "tests/support/seen_texts.h"
#include "tests/support/temp_folder.h"

namespace e2e {

// Generous, so that a loaded machine makes a test slower, never failing.
inline constexpr int kWaitMs = 20000;

using seen::kCols;
using seen::kRows;
inline constexpr int kNormalFg = 7;  // attribute 0x07: light grey on black
inline constexpr int kNormalBg = 0;

using seen::kBanner;
using seen::kEquipmentLabels1;
using seen::kEquipmentLabels2;
using seen::kQuitPrompt;
using seen::kQuitWarning;
inline constexpr const char* kPrompt = seen::kMenuPrompt;
static_assert(sizeof kEquipmentLabels1 - 1 == 74 && sizeof kEquipmentLabels2 - 1 == 72);

// Row indexes (0-based) of the frame.
using seen::zero_based::kBannerRow;
using seen::zero_based::kInputRow;
using seen::zero_based::kLabelRow1;
using seen::zero_based::kPromptRow;
using seen::zero_based::kTitleRow;
using seen::zero_based::kWarningRow;

// What the start asks of xterm so that Alt-1 to Alt-0 arrive as Esc and the digit (its own
// setting saved first), and of the terminal for a light grey cursor; and what the end sends to
// give both back, the cursor colour as the terminal's own.
inline constexpr char kAltSendsEsc[] = "\x1b[?1036s\x1b[?1036h";
inline constexpr char kAltGivenBack[] = "\x1b[?1036r";
inline constexpr char kCursorColour[] = "\x1b]12;rgb:aa/aa/aa\x1b\\";
inline constexpr char kCursorColourReset[] = "\x1b]112\a";
inline const std::string kSettingsMade = std::string(kAltSendsEsc) + kCursorColour;

// Each setting that the output made was given back after the last time it was made.
inline bool gave_settings_back(const std::string& out) {
    auto given_back = [&out](const std::string& made, const std::string& back) {
        std::size_t last_made = out.rfind(made);
        std::size_t last_back = out.rfind(back);
        return last_made == std::string::npos ||
               (last_back != std::string::npos && last_back > last_made);
    };
    return given_back(kAltSendsEsc, kAltGivenBack) && given_back(kCursorColour, kCursorColourReset);
}

// NEXT on every menu of a pass: the first menu, the Configuration and Title Block menus, the two
// library menus and the Bill of Materials Menu, which leads to the first menu of the next pass.
inline std::string next_pass(const std::string& f10) {
    std::string keys;
    for (int i = 0; i < 6; ++i) keys += f10;
    return keys;
}

using Rows = std::vector<std::string>;

inline std::string rtrim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The menu screens as the emulator shows them, one text per row, trailing blanks removed.
inline Rows menu_rows(const std::string& title, const std::string& labels1,
                      const std::string& labels2, const Rows& values) {
    Rows rows(kRows);
    for (std::size_t i = 0; i < values.size(); ++i) rows[i] = values[i];
    rows[kBannerRow] = kBanner;
    rows[kTitleRow] = title;
    rows[kLabelRow1] = rtrim(labels1);
    rows[kLabelRow1 + 1] = rtrim(labels2);
    rows[kPromptRow] = kPrompt;
    return rows;
}

inline Rows equipment_menu() {
    return menu_rows("Equipment Menu", kEquipmentLabels1, kEquipmentLabels2,
                     {"PRINT=", "GRAPH=", "PLOTC=", "PROMPT=", "PLOTTER=", "MOUSE="});
}

inline Rows file_menu() {
    return menu_rows("File Menu", "QUIT F1" + std::string(67, ' '),
                     std::string(32, ' ') + "LOAD F6         SAVE F8         NEXT F10", {});
}

// A menu while the QUIT confirmation waits, with typed on the input row.
inline Rows quit_confirmation(Rows menu, const std::string& typed) {
    menu[kWarningRow] = kQuitWarning;
    menu[kPromptRow] = kQuitPrompt;
    menu[kInputRow] = typed;
    return menu;
}

inline Rows screen_rows(const PtySession& s, int count = kRows) {
    Rows rows;
    for (int r = 0; r < count; ++r) rows.push_back(s.row_text(r));
    return rows;
}

inline bool shows_menu(const PtySession& s, const Rows& menu) {
    return screen_rows(s) == menu && !s.cursor_visible();
}

inline bool shows_quit(const PtySession& s, const Rows& menu, const std::string& typed) {
    return screen_rows(s) == quit_confirmation(menu, typed) && s.cursor_visible() &&
           s.cursor_row() == kInputRow && s.cursor_col() == static_cast<int>(typed.size());
}

// The Equipment Menu or the File Menu, the two that open a pass of the menu cycle.
inline bool shows_a_first_menu(const PtySession& s) {
    return shows_menu(s, equipment_menu()) || shows_menu(s, file_menu());
}

inline bool shows_quit_on_a_first_menu(const PtySession& s, const std::string& typed) {
    return shows_quit(s, equipment_menu(), typed) || shows_quit(s, file_menu(), typed);
}

inline bool is_highlight(const ScreenCell& c) {
    return c.fg == 0 && c.bg == 7;
}

// The cells of the rows x cols top left whose colours are not light grey on black, except the
// QUIT label word when quit_lit; empty when there are none.
inline std::string colour_faults(const PtySession& s, bool quit_lit = false, int rows = kRows,
                                 int cols = kCols) {
    std::ostringstream out;
    int faults = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            ScreenCell cell = s.cell(r, c);
            bool lit = quit_lit && r == kLabelRow1 && c < 4;
            bool ok = lit ? is_highlight(cell) : cell.fg == kNormalFg && cell.bg == kNormalBg;
            if (!ok && ++faults <= 5) {
                out << "row " << r + 1 << " col " << c + 1 << " fg " << cell.fg << " bg " << cell.bg
                    << "; ";
            }
        }
    }
    if (faults > 5) out << faults << " cells in all";
    return out.str();
}

struct Start {
    std::vector<std::string> args;
    std::string term = "xterm-256color";  // empty: no TERM at all
    std::string lang = "C.UTF-8";
    int rows = kRows;
    int cols = kCols;
    bool job_control = false;
    bool empty_config = true;  // give the automatic load an empty configuration file
    std::string folder;        // the subfolder of the test's directory to start in, if any
    bool erase_fills_background = true;  // how the terminal that reads the screen erases
    std::vector<std::string> env;        // NAME=value entries besides TERM and LANG
};

inline Start on_terminal(const char* term, const char* lang = "C.UTF-8") {
    Start st;
    st.term = term;
    st.lang = lang;
    return st;
}

inline Start sized(int rows, int cols) {
    Start st;
    st.rows = rows;
    st.cols = cols;
    return st;
}

// The cases of the tables are named, in test names and in messages. A test file whose cases are
// in its unnamed namespace says `using e2e::PrintTo;` there, so that GoogleTest finds it.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
    return param_info.param.name;
}

template <class Case>
requires requires(const Case& c) {
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

inline std::vector<std::string> environment(const Start& st) {
    std::vector<std::string> env;
    if (!st.term.empty()) env.push_back("TERM=" + st.term);
    env.push_back("LANG=" + st.lang);
    env.insert(env.end(), st.env.begin(), st.env.end());
    return env;
}

// An empty configuration, as SAVE writes one with every value empty.
inline void write_empty_config(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << '\x1a';
}

// Every test runs its own kescfg in a fresh directory that holds the configuration file that
// the automatic load reads, empty, so that the menus show empty values and no load message.
class KescfgRun : public ::testing::Test {
protected:
    PtySession& start(const Start& st = {}) {
        // The name, and ".CFG" unless the name given is the file's whole name already.
        std::string config = st.args.size() == 1 ? st.args[0] : "KESTRA";
        if (!config.ends_with(".CFG") && !config.ends_with(".cfg")) config += ".CFG";
        if (st.empty_config) write_empty_config(dir_.path() / config);
        PtyOptions o;
        o.argv = {KESCFG_PATH};
        o.argv.insert(o.argv.end(), st.args.begin(), st.args.end());
        o.cwd = (st.folder.empty() ? dir_.path() : dir_.path() / st.folder).string();
        o.rows = st.rows;
        o.cols = st.cols;
        o.env = environment(st);
        o.job_control = st.job_control;
        o.erase_fills_background = st.erase_fills_background;
        session_ = std::make_unique<PtySession>(o);
        return *session_;
    }

    // Starts on the Equipment Menu and opens the QUIT confirmation.
    PtySession& start_in_quit(const Start& st = {}) {
        PtySession& s = start(st);
        EXPECT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs))
            << dump(s);
        s.send(xterm_f(1));
        EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
            << dump(s);
        return s;
    }

    // Confirms QUIT from the confirmation and checks the clean end.
    void confirm_quit(PtySession& s) {
        s.send("\r");
        std::optional<ExitStatus> st = s.wait_exit(kWaitMs);
        ASSERT_TRUE(st.has_value()) << "still running after Enter at QUIT" << dump(s);
        EXPECT_TRUE(st->exited) << "ended by signal " << st->signal;
        EXPECT_EQ(st->code, 0);
        EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()));
        EXPECT_TRUE(left_clean(s)) << dump(s);
        EXPECT_TRUE(gave_settings_back(s.output()));
    }

    support::TempFolder dir_{"kescfg-e2e"};
    std::unique_ptr<PtySession> session_;
};

}  // namespace e2e
