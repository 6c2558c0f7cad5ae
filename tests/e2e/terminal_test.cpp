// What the real kescfg leaves the terminal with: at each way it ends, on a terminal of another
// size, and while it is suspended.
#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using e2e::PrintTo;

// --- Ways to end ---

struct EndCase {
    const char* name;
    bool in_quit;     // while the QUIT confirmation waits for input
    const char* key;  // typed, or nullptr
    int sig;          // sent, when no key
};

class E2eEnding : public KescfgRun, public ::testing::WithParamInterface<EndCase> {};

TEST_P(E2eEnding, RestoresTheTerminal) {
    const EndCase& c = GetParam();
    PtySession& s = c.in_quit ? start_in_quit() : start();
    ASSERT_TRUE(s.wait_until(
        [&] {
            return c.in_quit ? shows_quit(s, equipment_menu(), "")
                             : shows_menu(s, equipment_menu());
        },
        kWaitMs))
        << dump(s);
    if (c.in_quit) {
        s.send("ab");
        ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
            << dump(s);
    }

    if (c.key != nullptr) {
        s.send(c.key);
    } else {
        s.signal(c.sig);
    }
    std::optional<ExitStatus> st = s.wait_exit(kWaitMs);
    ASSERT_TRUE(st.has_value()) << "still running" << dump(s);
    if (c.key != nullptr) {
        EXPECT_TRUE(st->exited) << "ended by signal " << st->signal;
        EXPECT_EQ(st->code, 1) << "Ctrl-Break ends with exit code 1";
    } else {
        bool by_the_signal = !st->exited && st->signal == c.sig;
        bool with_failure = st->exited && st->code != 0;
        EXPECT_TRUE(by_the_signal || with_failure)
            << "exited " << st->exited << " code " << st->code << " signal " << st->signal;
    }
    EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()));
    EXPECT_TRUE(left_clean(s)) << dump(s);
    EXPECT_TRUE(gave_settings_back(s.output())) << ::testing::PrintToString(s.output());
}

INSTANTIATE_TEST_SUITE_P(Ends, E2eEnding,
                         ::testing::Values(EndCase{"CtrlCAtMenu", false, "\x03", 0},
                                           EndCase{"CtrlCDuringQuitInput", true, "\x03", 0},
                                           EndCase{"SigtermAtMenu", false, nullptr, SIGTERM},
                                           EndCase{"SigtermDuringQuitInput", true, nullptr,
                                                   SIGTERM},
                                           EndCase{"SighupAtMenu", false, nullptr, SIGHUP}),
                         case_name<EndCase>);

// --- How the terminal erases, and its cursor colour ---

struct TerminalKindCase {
    const char* name;
    const char* term;
    std::vector<std::string> env;
    bool erase_fills_background;  // what the program should take the terminal to do
    bool cursor_colour;           // whether the cursor colour is set and given back
};

class E2eTerminalKind : public KescfgRun, public ::testing::WithParamInterface<TerminalKindCase> {};
class E2eTerminalKindBytes : public KescfgRun {};

// Where erasing leaves the terminal's own background, every menu, a list and the input line show
// light grey on black in every cell all the same; where it fills the background, the first screen
// is left to the erase and costs far fewer bytes than the 2000 cells.
TEST_P(E2eTerminalKind, EveryCellIsBlackWhateverTheTerminalErasesTo) {
    const TerminalKindCase& c = GetParam();
    std::filesystem::create_directories(dir_.path() / "drv");
    std::ofstream(dir_.path() / "drv" / "pd05.drv") << "";
    Start st = on_terminal(c.term);
    st.env = c.env;
    st.erase_fills_background = c.erase_fills_background;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    s.settle();
    if (c.erase_fills_background) {
        EXPECT_LT(s.output().size(), std::size_t{kRows * kCols});
    } else {
        EXPECT_GT(s.output().size(), std::size_t{kRows * kCols});
    }
    EXPECT_EQ(colour_faults(s), "") << "Equipment Menu";
    for (int i = 1; i < 6; ++i) {
        s.send(xterm_f(10));
        ASSERT_TRUE(s.wait_for_text(seen::kCycle[i], kWaitMs)) << dump(s);
        s.settle();
        EXPECT_EQ(colour_faults(s), "") << seen::kCycle[i];
    }
    s.send(xterm_f(10));
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    s.settle();
    EXPECT_EQ(colour_faults(s, true), "") << "the input line of QUIT";
    s.send(xterm_f(3));  // leaves the confirmation for PRINT
    ASSERT_TRUE(s.wait_for_text(seen::kPrinterPathPrompt, kWaitMs)) << dump(s);
    s.send("drv\r");
    ASSERT_TRUE(s.wait_for_text(seen::kPrinterList, kWaitMs)) << dump(s);
    s.settle();
    EXPECT_EQ(colour_faults(s), "") << "printer list";
    s.send("5\r");
    ASSERT_TRUE(s.wait_for_text("PRINT=DRV", kWaitMs)) << dump(s);
    s.settle();
    EXPECT_EQ(colour_faults(s), "") << "Equipment Menu after PRINT";

    EXPECT_EQ(s.output().find(kCursorColour) != std::string::npos, c.cursor_colour);
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(kWaitMs).has_value()) << dump(s);
    EXPECT_EQ(s.output().find(kCursorColourReset) != std::string::npos, c.cursor_colour);
    EXPECT_TRUE(gave_settings_back(s.output()));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, E2eTerminalKind,
    ::testing::Values(
        TerminalKindCase{"Xterm", "xterm-256color", {}, true, true},
        TerminalKindCase{"LinuxConsole", "linux", {}, true, false},
        TerminalKindCase{"GnuScreen", "screen", {"STY=4242.pts-1.host"}, false, true},
        TerminalKindCase{
            "GnuScreenWithBceEntry", "screen-bce", {"STY=4242.pts-1.host"}, false, true},
        TerminalKindCase{"ScreenEntryAlone", "screen-256color", {}, false, true},
        TerminalKindCase{"Tmux", "tmux-256color", {"TMUX=/tmp/tmux-0/default,4242,0"}, true, true},
        TerminalKindCase{"TmuxWithScreenEntry",
                         "screen-256color",
                         {"TMUX=/tmp/tmux-0/default,4242,0"},
                         true,
                         true},
        TerminalKindCase{"TmuxEntryOutsideTmux", "tmux-256color", {}, false, true},
        TerminalKindCase{"UnknownTerminal", "kestra-unknown-term", {}, false, true}),
    case_name<TerminalKindCase>);

// tmux gets the very bytes that xterm gets.
TEST_F(E2eTerminalKindBytes, TmuxGetsTheFirstScreenXtermGets) {
    auto first_screen = [this](const Start& st) {
        PtySession& s = start(st);
        EXPECT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs))
            << dump(s);
        s.settle();
        return s.output();
    };
    std::string xterm = first_screen(on_terminal("xterm-256color"));
    Start tmux = on_terminal("tmux-256color");
    tmux.env = {"TMUX=/tmp/tmux-0/default,4242,0"};
    EXPECT_EQ(first_screen(tmux), xterm);
}

// Where the terminal answers the query for its cursor colour, that colour is what it gets back;
// an answer that is no plain colour is never sent back, and no answer is a key.
struct AnswerCase {
    const char* name;
    std::string answer;
    std::string given_back;
};

class E2eCursorColour : public KescfgRun, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(E2eCursorColour, TheTerminalGetsItsOwnColourBack) {
    const AnswerCase& c = GetParam();
    PtySession& s = start();
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    s.send(c.answer);
    s.settle();
    EXPECT_TRUE(shows_menu(s, equipment_menu())) << "the answer is no key" << dump(s);
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(kWaitMs).has_value()) << dump(s);
    EXPECT_TRUE(gave_settings_back(s.output(), c.given_back))
        << ::testing::PrintToString(s.output().substr(s.output().rfind(kCursorColour)));
    EXPECT_EQ(s.output().find("[31m"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, E2eCursorColour,
    ::testing::Values(
        AnswerCase{"EndedBySt", "\x1b]12;rgb:1234/5678/9abc\x1b\\",
                   "\x1b]12;rgb:1234/5678/9abc\x1b\\"},
        AnswerCase{"EndedByBel", "\x1b]12;rgb:ffff/0000/0000\a",
                   "\x1b]12;rgb:ffff/0000/0000\x1b\\"},
        AnswerCase{"WithControls", "\x1b]12;rgb:1/2/3\x1b[31m\x1b\\", kCursorColourReset},
        AnswerCase{"Empty", "\x1b]12;\x1b\\", kCursorColourReset},
        AnswerCase{"OtherColour", "\x1b]11;rgb:0000/0000/0000\x1b\\", kCursorColourReset}),
    case_name<AnswerCase>);

// --- Terminal size ---

class E2eTerminalSize : public KescfgRun {};

// The rows that hold text.
Rows text_rows(const PtySession& s, int rows) {
    Rows out;
    for (int r = 0; r < rows; ++r) {
        if (!s.row_text(r).empty()) out.push_back(s.row_text(r));
    }
    return out;
}

bool asks_for_bigger_terminal(const PtySession& s, int rows) {
    Rows text = text_rows(s, rows);
    return text.size() == 1 && text[0].find("80") != std::string::npos &&
           text[0].find("25") != std::string::npos;
}

TEST_F(E2eTerminalSize, SmallTerminalAsksForABiggerOneAndAResizeShowsTheMenu) {
    PtySession& s = start(sized(20, 60));
    ASSERT_TRUE(s.wait_until([&] { return asks_for_bigger_terminal(s, 20); }, kWaitMs))
        << dump(s, 20);
    EXPECT_TRUE(s.running());

    s.resize(kRows, kCols);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    EXPECT_EQ(colour_faults(s), "");

    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

TEST_F(E2eTerminalSize, NarrowTerminalShowsTheWholeRequestWrapped) {
    PtySession& s = start(sized(12, 24));
    const Rows wrapped = {"Please make this", "terminal at least 80", "columns by 25 rows."};
    ASSERT_TRUE(s.wait_until([&] { return text_rows(s, 12) == wrapped; }, kWaitMs)) << dump(s, 12);

    s.resize(2, 24);
    const Rows shorter = {"Make the terminal at", "least 80 x 25."};
    ASSERT_TRUE(s.wait_until([&] { return text_rows(s, 2) == shorter; }, kWaitMs)) << dump(s, 2);

    s.resize(kRows, kCols);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

TEST_F(E2eTerminalSize, ShrinkingAndGrowingBackShowsTheScreenAsItWas) {
    PtySession& s = start_in_quit();
    s.send("ab");
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);

    s.resize(24, 70);
    ASSERT_TRUE(s.wait_until([&] { return asks_for_bigger_terminal(s, 24); }, kWaitMs))
        << dump(s, 24);
    s.resize(kRows, kCols);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");

    s.send("c");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "ABC"); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

TEST_F(E2eTerminalSize, BiggerTerminalShowsTheScreenAtTheTopLeft) {
    constexpr int kBigRows = 30;
    constexpr int kBigCols = 100;
    PtySession& s = start(sized(kBigRows, kBigCols));
    // Whole rows of the terminal, so that text beyond column 80 or row 25 would show.
    Rows menu = equipment_menu();
    menu.resize(kBigRows);
    ASSERT_TRUE(s.wait_until(
        [&] { return screen_rows(s, kBigRows) == menu && !s.cursor_visible(); }, kWaitMs))
        << dump(s, kBigRows);
    EXPECT_EQ(colour_faults(s), "");

    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until(
        [&] {
            return is_highlight(s.cell(kLabelRow1, 0)) && s.cursor_visible() &&
                   s.cursor_row() == kInputRow && s.cursor_col() == 0;
        },
        kWaitMs))
        << dump(s, kBigRows);
    EXPECT_EQ(screen_rows(s), quit_confirmation(equipment_menu(), ""));
    EXPECT_EQ(colour_faults(s, true), "");

    s.send("\r");
    std::optional<ExitStatus> st = s.wait_exit(kWaitMs);
    ASSERT_TRUE(st.has_value()) << dump(s, kBigRows);
    EXPECT_TRUE(st->exited && st->code == 0);
    EXPECT_TRUE(blank(s, kBigRows, kBigCols)) << dump(s, kBigRows);
    EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()));
}

// --- Suspend and resume ---

struct SuspendCase {
    const char* name;
    bool typed;  // Ctrl-Z typed at the terminal, or SIGTSTP sent
};

class E2eSuspend : public KescfgRun, public ::testing::WithParamInterface<SuspendCase> {};

TEST_P(E2eSuspend, StopsWithTheTerminalRestoredAndResumesWhereItWas) {
    Start st;
    st.job_control = true;
    PtySession& s = start_in_quit(st);
    s.send("ab");
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);

    if (GetParam().typed) {
        s.send("\x1a");
    } else {
        s.signal(SIGTSTP);
    }
    ASSERT_TRUE(s.wait_until([&] { return s.stopped(); }, kWaitMs)) << "not stopped" << dump(s);
    EXPECT_TRUE(s.wait_until([&] { return left_clean(s); }, kWaitMs))
        << "the shell gets a clean screen" << dump(s);
    EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()))
        << "the shell gets the terminal settings back";
    EXPECT_TRUE(gave_settings_back(s.output())) << "and the cursor colour and Alt mode";
    std::size_t stopped_at = s.output().size();

    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << "repainted after resume" << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");
    EXPECT_NE(s.output().find(kSettingsMade, stopped_at), std::string::npos)
        << "the settings made again";
    termios now = s.settings();
    EXPECT_EQ(now.c_lflag & static_cast<tcflag_t>(ICANON | ECHO), 0u) << "raw again";

    s.send("c");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "ABC"); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

INSTANTIATE_TEST_SUITE_P(Ways, E2eSuspend,
                         ::testing::Values(SuspendCase{"CtrlZ", true},
                                           SuspendCase{"Sigtstp", false}),
                         case_name<SuspendCase>);

}  // namespace
}  // namespace e2e
