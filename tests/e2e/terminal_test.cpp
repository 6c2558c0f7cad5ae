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
    // Also decides the start: when true the test types "ab" first, so the program ends with
    // half-entered input.
    bool in_quit;     // while the QUIT confirmation waits for input
    // Takes precedence over sig. With a key the end must be a normal exit with code 1; with a
    // signal the rules are looser.
    const char* key;  // typed, or nullptr
    int sig;          // sent, when no key
};

class E2eEnding : public KescfgRun, public ::testing::WithParamInterface<EndCase> {};

// Brings the program to a known screen, ends it by key or signal, then checks three separate
// things: the line settings, the screen, and the sequences that give the terminal's own settings
// back.
TEST_P(E2eEnding, RestoresTerminal) {
    const EndCase& c = GetParam();
    PtySession& s = c.in_quit ? start_in_quit() : start();
    ASSERT_TRUE(s.wait_until(
        [&] {
            return c.in_quit ? shows_quit(s, equipment_menu(), "")
                             : shows_menu(s, equipment_menu());
        },
        kWaitMs))
        << dump(s);
    // Waiting for AB proves that the program has read the typed text, so the key or signal that
    // follows meets it in the middle of input.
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
    // The terminal is inspected after the process has ended, since the restoring is part of ending
    // and an earlier look would race with it.
    std::optional<ExitStatus> st = s.wait_exit(kWaitMs);
    ASSERT_TRUE(st.has_value()) << "still running" << dump(s);
    if (c.key != nullptr) {
        EXPECT_TRUE(st->exited) << "ended by signal " << st->signal;
        EXPECT_EQ(st->code, 1) << "Ctrl-Break ends with exit code 1";
    } else {
        // Either death by the very signal sent or an exit with a non-zero code will do. An exit
        // with code 0, or death by some other signal, fails: for SIGTERM, a crash with SIGSEGV is
        // not accepted.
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
    // Picks which side of the 2000-byte mark the first screen must fall on, and is handed to the
    // fixture through Start.
    bool erase_fills_background;  // what the program should take the terminal to do
    bool cursor_colour;           // whether the cursor colour is set and given back
};

class E2eTerminalKind : public KescfgRun, public ::testing::WithParamInterface<TerminalKindCase> {};
class E2eTerminalKindBytes : public KescfgRun {};

// Where erasing leaves the terminal's own background, every menu, a list and the input line show
// light grey on black in every cell all the same; where it fills the background, the first screen
// is left to the erase and costs far fewer bytes than the 2000 cells.
TEST_P(E2eTerminalKind, EveryCellIsBlack) {
    const TerminalKindCase& c = GetParam();
    // The PRINT step near the end needs a folder with a driver to list. The test types drv as the
    // path and 5 as the choice, and then expects PRINT=DRV.
    std::filesystem::create_directories(dir_.path() / "drv");
    std::ofstream(dir_.path() / "drv" / "pd05.drv") << "";
    Start st = on_terminal(c.term);
    st.env = c.env;
    st.erase_fills_background = c.erase_fills_background;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    // The wait ends as soon as the menu matches, so any bytes still on their way have to arrive
    // before the output is counted.
    s.settle();
    // The limit is 25 x 80 = 2000. Painting every cell takes at least one byte for each, and
    // positioning and colours push the total above that; a screen left to the erase pays for
    // little more than its text.
    if (c.erase_fills_background) {
        EXPECT_LT(s.output().size(), std::size_t{kRows * kCols});
    } else {
        EXPECT_GT(s.output().size(), std::size_t{kRows * kCols});
    }
    EXPECT_EQ(colour_faults(s), "") << "Equipment Menu";
    // Starts at 1 because the Equipment Menu is already up and checked. Five F10 presses here and
    // a sixth after the loop lead back to it.
    for (int i = 1; i < 6; ++i) {
        s.send(xterm_f(10));
        ASSERT_TRUE(s.wait_for_text(seen::kCycle[i], kWaitMs)) << dump(s);
        // The awaited text can appear before the rest of the menu is painted, so the colours are
        // judged once the output has gone quiet.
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
    // The choice closes the list and returns to the Equipment Menu, which now shows the driver's
    // folder in its PRINT setting.
    s.send("5\r");
    ASSERT_TRUE(s.wait_for_text("PRINT=DRV", kWaitMs)) << dump(s);
    s.settle();
    EXPECT_EQ(colour_faults(s), "") << "Equipment Menu after PRINT";

    // Comparing with the expected value tests both directions: the sequence must be there when
    // cursor_colour is true and absent when it is false. The matching reset is looked for after
    // the exit, as it belongs to the end of the run.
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
        TerminalKindCase{"GnuScreenBceEntry", "screen-bce", {"STY=4242.pts-1.host"}, false, true},
        TerminalKindCase{"ScreenEntryAlone", "screen-256color", {}, false, true},
        TerminalKindCase{"Tmux", "tmux-256color", {"TMUX=/tmp/tmux-0/default,4242,0"}, true, true},
        TerminalKindCase{
            "TmuxScreenEntry", "screen-256color", {"TMUX=/tmp/tmux-0/default,4242,0"}, true, true},
        TerminalKindCase{"TmuxEntryAlone", "tmux-256color", {}, false, true},
        TerminalKindCase{"UnknownTerminal", "kestra-unknown-term", {}, false, true}),
    case_name<TerminalKindCase>);

// tmux gets the very bytes that xterm gets, but for the Alt-key mode, which only xterm has.
TEST_F(E2eTerminalKindBytes, TmuxGetsTheFirstScreenXtermGets) {
    // Uses EXPECT, since a fatal ASSERT returns without a value and does not compile in a lambda
    // that returns one. The result is a string of its own, so the first session's bytes are kept
    // while the second runs.
    auto first_screen = [this](const Start& st) {
        PtySession& s = start(st);
        EXPECT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs))
            << dump(s);
        // The two outputs are compared byte for byte, so a capture cut short would fail the test.
        s.settle();
        return s.output();
    };
    std::string xterm = first_screen(on_terminal("xterm-256color"));
    Start tmux = on_terminal("tmux-256color");
    tmux.env = {"TMUX=/tmp/tmux-0/default,4242,0"};
    // This fixes the order as well: the Alt-key sequence has to be the very first thing xterm is
    // sent. Sending it later would fail here even if every other byte were the same.
    EXPECT_EQ(kAltSendsEsc + first_screen(tmux), xterm);
}

// The Alt-key mode goes only to terminals that say they are xterm, and not through a
// multiplexer; it is given back at the end. No terminal is asked for its cursor colour.
struct AltModeCase {
    const char* name;
    const char* term;
    std::vector<std::string> env;
    // Expected for both the setting and the giving back, so a mode that is switched on and left on
    // fails, and so does a reset that was never called for.
    bool alt_mode;
};

class E2eAltMode : public KescfgRun, public ::testing::WithParamInterface<AltModeCase> {};

TEST_P(E2eAltMode, GoesOnlyToTerminalsWithIt) {
    const AltModeCase& c = GetParam();
    Start st = on_terminal(c.term);
    st.env = c.env;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    // Ctrl-C ends the program from the menu, and the output is searched after that because the
    // mode is given back on the way out.
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(kWaitMs).has_value()) << dump(s);
    EXPECT_EQ(s.output().find(kAltSendsEsc) != std::string::npos, c.alt_mode);
    EXPECT_EQ(s.output().find(kAltGivenBack) != std::string::npos, c.alt_mode);
    // OSC 12 with a question mark in place of a colour is the query for the cursor colour. Its
    // answer would come in on the same input as the keys.
    EXPECT_EQ(s.output().find("\x1b]12;?"), std::string::npos);
    EXPECT_TRUE(gave_settings_back(s.output()));
}

// The value of TERM does not settle it by its beginning: xterm-kitty starts with xterm and still
// expects false. In the last two cases TERM is xterm-256color, and the TMUX or STY variable alone
// turns the mode off.
INSTANTIATE_TEST_SUITE_P(
    Terms, E2eAltMode,
    ::testing::Values(AltModeCase{"Xterm", "xterm", {}, true},
                      AltModeCase{"Xterm256", "xterm-256color", {}, true},
                      AltModeCase{"Kitty", "xterm-kitty", {}, false},
                      AltModeCase{"Rxvt", "rxvt-unicode-256color", {}, false},
                      AltModeCase{"LinuxConsole", "linux", {}, false},
                      AltModeCase{"XtermInTmux", "xterm-256color", {"TMUX=/tmp/t,1,0"}, false},
                      AltModeCase{"XtermInScreen", "xterm-256color", {"STY=1.pts-1.h"}, false}),
    case_name<AltModeCase>);

// A terminal's late answer to a query is no key, and nothing of it is sent back.
TEST_F(E2eTerminalKindBytes, AnAnswerFromTheTerminalIsNoKey) {
    PtySession& s = start();
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    // An OSC 12 answer with a colour, closed by ESC and a backslash. Taken for keys, it would be
    // an ESC followed by a run of digits and letters.
    s.send("\x1b]12;rgb:1234/5678/9abc\x1b\\");
    // The expected result is no change, so waiting for the menu would succeed at once, before the
    // answer was read. Settling gives a wrong reaction time to show.
    s.settle();
    EXPECT_TRUE(shows_menu(s, equipment_menu())) << dump(s);
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(kWaitMs).has_value()) << dump(s);
    EXPECT_EQ(s.output().find("1234/5678"), std::string::npos);
    EXPECT_TRUE(gave_settings_back(s.output()));
}

// --- Terminal size ---

class E2eTerminalSize : public KescfgRun {};

// The rows that hold text.
Rows text_rows(const PtySession& s, int rows) {
    Rows out;
    for (int r = 0; r < rows; ++r) {
        // Empty rows are dropped, so a comparison does not depend on where the notice stands on
        // the screen.
        if (!s.row_text(r).empty()) out.push_back(s.row_text(r));
    }
    return out;
}

// The notice, with the size the terminal has and the size needed.
bool asks_for_bigger_terminal(const PtySession& s, int rows, int cols) {
    std::string text;
    // The notice wraps at spaces, so its rows are joined with a space to make sentences
    // searchable: "This terminal is 24 x" and "12. Please make it at" become "This terminal is 24
    // x 12. Please make it at".
    for (const std::string& row : text_rows(s, rows)) text += row + " ";
    // Columns come first in the notice, the reverse of the parameters: rows 20 and cols 60 give
    // "60 x 20".
    std::string size = std::to_string(cols) + " x " + std::to_string(rows);
    return text.find("This terminal is " + size + ".") != std::string::npos &&
           text.find("80 columns by 25 rows") != std::string::npos;
}

// The xterm window request that sets the text area, rows first: 25 and 80 give ESC [8;25;80t. The
// same form serves for asking to grow and for giving the old size back.
std::string size_request(int rows, int cols) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

TEST_F(E2eTerminalSize, SmallTerminalShowsNoticeUntilResized) {
    PtySession& s = start(sized(20, 60));
    ASSERT_TRUE(s.wait_until([&] { return asks_for_bigger_terminal(s, 20, 60); }, kWaitMs))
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

// A terminal that grows when asked shows the menu, and gets its own size back at the end.
TEST_F(E2eTerminalSize, TerminalAskedToGrowGetsItsSizeBack) {
    // One row short of the 25 needed, with enough columns.
    PtySession& s = start(sized(24, 80));
    ASSERT_TRUE(s.wait_until(
        [&] { return s.output().find(size_request(kRows, kCols)) != std::string::npos; }, kWaitMs))
        << dump(s, 24);
    // The test plays the terminal's part here and grants the request that it has just seen in the
    // output.
    s.resize(kRows, kCols);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    // While the program runs the old size must not be asked for, as that would shrink the terminal
    // under the menu.
    EXPECT_EQ(s.output().find(size_request(24, 80)), std::string::npos);

    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
    std::size_t given_back = s.output().find(size_request(24, 80));
    ASSERT_NE(given_back, std::string::npos);
    // rfind takes the last clear in the output, so at least one clear follows the shrink and works
    // on the size the user is left with.
    EXPECT_LT(given_back, s.output().rfind("\x1b[2J")) << "the size is given back, then cleared";
    // Searching from given_back on shows that the return to 24 rows does not set off another
    // request to grow.
    EXPECT_EQ(s.output().find(size_request(kRows, kCols), given_back), std::string::npos);
}

// Where the terminal keeps its size the notice stays, and nothing is given back; a multiplexer's
// pane and the Linux console are not asked at all.
struct NoGrowthCase {
    const char* name;
    const char* term;
    std::vector<std::string> env;
    // Whether the output must hold the request for 25 x 80. In the Refused case it does, but the
    // test leaves the size alone.
    bool asked;
    const char* notice_part;
};

class E2eNoGrowth : public KescfgRun, public ::testing::WithParamInterface<NoGrowthCase> {};

TEST_P(E2eNoGrowth, NoticeSaysHowToGetTheRows) {
    const NoGrowthCase& c = GetParam();
    Start st = on_terminal(c.term);
    st.env = c.env;
    st.rows = 24;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until(
        [&] {
            std::string text;
            // Joined before searching, because the tmux notice is longer than a row of 80 columns
            // and its text is split over several rows.
            for (const std::string& row : text_rows(s, 24)) text += row + " ";
            return text.find(c.notice_part) != std::string::npos;
        },
        kWaitMs))
        << dump(s, 24);
    // Checked once the notice is up, and before the test itself changes the size.
    EXPECT_EQ(s.output().find(size_request(kRows, kCols)) != std::string::npos, c.asked);

    s.resize(kRows, kCols);  // by hand
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(kWaitMs).has_value()) << dump(s);
    // The terminal grew by hand, so there is no old size to return. That holds for the Refused
    // case too, where a request was sent but the growth came after the notice was shown.
    EXPECT_EQ(s.output().find(size_request(24, 80)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, E2eNoGrowth,
    ::testing::Values(
        NoGrowthCase{"Refused", "xterm-256color", {}, true, "This terminal is 80 x 24."},
        NoGrowthCase{"Tmux",
                     "tmux-256color",
                     {"TMUX=/tmp/t,1,0"},
                     false,
                     "This tmux pane is 80 x 24. Please make it at least 80 columns by 25 rows. "
                     "tmux's status line takes a row: turn it off with tmux set status off, or "
                     "make the window taller."},
        NoGrowthCase{"Screen", "screen", {"STY=1.pts-1.h"}, false, "This terminal is 80 x 24."},
        NoGrowthCase{"LinuxConsole", "linux", {}, false, "This terminal is 80 x 24."},
        NoGrowthCase{"Kitty", "xterm-kitty", {}, false, "This terminal is 80 x 24."}),
    case_name<NoGrowthCase>);

TEST_F(E2eTerminalSize, NarrowTerminalShowsWholeRequestWrapped) {
    PtySession& s = start(sized(12, 24));
    // Words are packed greedily into 24 columns: "This terminal is 24 x" takes 21, and " 12."
    // would make it 25, so it moves to the next row. The comparison is exact, so a cut or lost
    // word fails.
    const Rows wrapped = {"This terminal is 24 x", "12. Please make it at",
                          "least 80 columns by 25", "rows: a bigger window,", "or a smaller font."};
    ASSERT_TRUE(s.wait_until([&] { return text_rows(s, 12) == wrapped; }, kWaitMs)) << dump(s, 12);

    // The wrapped request needs five rows. With two left the program has to change to a shorter
    // text that still fits whole.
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

TEST_F(E2eTerminalSize, ShrinkAndGrowBackShowsScreenAsItWas) {
    PtySession& s = start_in_quit();
    s.send("ab");
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);

    // Too small both ways, by one row and ten columns, while the confirmation still holds AB.
    s.resize(24, 70);
    ASSERT_TRUE(s.wait_until([&] { return asks_for_bigger_terminal(s, 24, 70); }, kWaitMs))
        << dump(s, 24);
    s.resize(kRows, kCols);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");

    // Typing one more letter shows that the input itself survived and not just its picture: the
    // result must be ABC, not C.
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
    // Pads the expected menu with empty rows up to 30, so the comparison also demands that the
    // rows below the menu are blank.
    menu.resize(kBigRows);
    ASSERT_TRUE(s.wait_until(
        [&] { return screen_rows(s, kBigRows) == menu && !s.cursor_visible(); }, kWaitMs))
        << dump(s, kBigRows);
    EXPECT_EQ(colour_faults(s), "");

    s.send(xterm_f(1));
    // The highlight and the cursor at the start of the input row mark the confirmation as ready;
    // the text and colours are compared after that.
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
    // Covers the full 30 x 100, so text left outside the 80 x 25 area would be found as well.
    EXPECT_TRUE(blank(s, kBigRows, kBigCols)) << dump(s, kBigRows);
    EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()));
}

// --- Suspend and resume ---

struct SuspendCase {
    const char* name;
    bool typed;  // Ctrl-Z typed at the terminal, or SIGTSTP sent
};

class E2eSuspend : public KescfgRun, public ::testing::WithParamInterface<SuspendCase> {};

// Stops the program with AB typed, checks what a shell would find in the meantime, then continues
// it and checks that the screen, the settings and the input are back.
TEST_P(E2eSuspend, StopsCleanAndResumesWhereItWas) {
    Start st;
    // The program must be able to stop: POSIX discards the default stop of SIGTSTP for a process
    // in an orphaned process group.
    st.job_control = true;
    PtySession& s = start_in_quit(st);
    s.send("ab");
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);

    // Ctrl-Z arrives as a byte on the terminal's input, while the signal goes straight to the
    // process. Both must end in the same stop.
    if (GetParam().typed) {
        s.send("\x1a");
    } else {
        s.signal(SIGTSTP);
    }
    ASSERT_TRUE(s.wait_until([&] { return s.stopped(); }, kWaitMs)) << "not stopped" << dump(s);
    // Waited for rather than checked once, since output written before the stop may still be
    // unread when the process is already seen as stopped.
    EXPECT_TRUE(s.wait_until([&] { return left_clean(s); }, kWaitMs))
        << "the shell gets a clean screen" << dump(s);
    EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()))
        << "the shell gets the terminal settings back";
    EXPECT_TRUE(gave_settings_back(s.output())) << "and the cursor colour and Alt mode";
    // The start has already sent the same sequences, so the search after the resume begins here;
    // from the beginning of the output it would find the old ones and prove nothing.
    std::size_t stopped_at = s.output().size();

    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << "repainted after resume" << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");
    EXPECT_NE(s.output().find(kSettingsMade, stopped_at), std::string::npos)
        << "the settings made again";
    termios now = s.settings();
    // At the stop the settings equalled the initial ones, so the program has to switch line input
    // and echo off again itself. With ICANON left on, typed letters would be held back until
    // Enter.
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
