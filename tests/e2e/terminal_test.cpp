// What the real kescfg leaves the terminal with: at each way it ends, on a terminal of another
// size, and while it is suspended.
#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <optional>
#include <string>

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
    EXPECT_TRUE(s.output().ends_with(kAltGivenBack));
}

INSTANTIATE_TEST_SUITE_P(Ends, E2eEnding,
                         ::testing::Values(EndCase{"CtrlCAtMenu", false, "\x03", 0},
                                           EndCase{"CtrlCDuringQuitInput", true, "\x03", 0},
                                           EndCase{"SigtermAtMenu", false, nullptr, SIGTERM},
                                           EndCase{"SigtermDuringQuitInput", true, nullptr,
                                                   SIGTERM},
                                           EndCase{"SighupAtMenu", false, nullptr, SIGHUP}),
                         case_name<EndCase>);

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

    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << "repainted after resume" << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");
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
