// The real kescfg as it starts: its first screen on each kind of terminal, the first menu that
// its command line chooses, its refusal where it cannot work, and --help and --version.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/read_file.h"
#include "tests/support/run_to_end.h"

namespace e2e {
namespace {

using e2e::PrintTo;

// --- The start screen ---

struct TerminalCase {
    const char* name;
    const char* term;
    const char* lang;
};

class E2eStartScreen : public KescfgRun, public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(E2eStartScreen, GreyMenuNoCursor) {
    PtySession& s = start(on_terminal(GetParam().term, GetParam().lang));
    // The prompt and the hidden cursor come last in the first paint.
    ASSERT_TRUE(s.wait_until(
        [&] { return s.row_text(kPromptRow) == kPrompt && !s.cursor_visible(); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(screen_rows(s), equipment_menu());
    EXPECT_EQ(colour_faults(s), "");
    EXPECT_TRUE(s.running());
}

INSTANTIATE_TEST_SUITE_P(Terms, E2eStartScreen,
                         ::testing::Values(TerminalCase{"Xterm", "xterm-256color", "C.UTF-8"},
                                           TerminalCase{"LinuxConsole", "linux", "C.UTF-8"},
                                           TerminalCase{"LinuxConsoleAscii", "linux", "C"}),
                         case_name<TerminalCase>);

// --- The first menu, chosen by the command line ---

struct FirstMenuCase {
    const char* name;
    std::vector<std::string> args;
    bool file_menu;
};

class E2eFirstMenu : public KescfgRun, public ::testing::WithParamInterface<FirstMenuCase> {};

TEST_P(E2eFirstMenu, IsChosenByName) {
    const FirstMenuCase& c = GetParam();
    Rows menu = c.file_menu ? file_menu() : equipment_menu();
    Start st;
    st.args = c.args;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);
    EXPECT_EQ(colour_faults(s), "");

    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, menu, ""); }, kWaitMs)) << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");
    confirm_quit(s);
}

INSTANTIATE_TEST_SUITE_P(
    Args, E2eFirstMenu,
    ::testing::Values(FirstMenuCase{"NoName", {}, false},
                      FirstMenuCase{"OtherName", {"OTHER"}, true},
                      FirstMenuCase{"KestraInSmallLetters", {"kestra"}, false},
                      FirstMenuCase{"PathEndingInKestra", {"sub/MyKestra"}, false},
                      FirstMenuCase{"NameWithExtension", {"KESTRA.CFG"}, false},
                      FirstMenuCase{"KestraCfgInSmallLetters", {"kestra.cfg"}, false},
                      FirstMenuCase{"OtherNameWithExtension", {"OTHER.CFG"}, true},
                      FirstMenuCase{"ShorterThanKestra", {"KEST"}, true},
                      FirstMenuCase{"TwoNamesCountAsNone", {"OTHER", "MORE"}, false}),
    case_name<FirstMenuCase>);

// --- Refusal to start ---

struct RefusalCase {
    const char* name;
    const char* term;  // empty: no TERM
    bool stdin_terminal;
    bool stdout_terminal;
};

class E2eRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Runs kescfg as o says and checks that it refuses to start: it ends with the code, sends
// nothing to the terminal and leaves the terminal's settings as they were.
void expect_refusal(const PtyOptions& o, int code) {
    PtySession s(o);
    std::optional<ExitStatus> status = s.wait_exit(kWaitMs);
    ASSERT_TRUE(status) << "kescfg started instead of refusing";
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, code);
    s.settle(200, 200);
    EXPECT_EQ(s.output(), "") << "output on the terminal";
    EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()));
}

// Runs kescfg with its standard files as the case says (stderr always to a file) and without a
// controlling terminal, so that what it refuses on is exactly the one thing the case changes.
TEST_P(E2eRefusal, Gives1AndOneLineOnStderr) {
    const RefusalCase& c = GetParam();
    support::TempFolder dir("kescfg-e2e");
    const std::string out_path = (dir.path() / "stdout").string();
    const std::string err_path = (dir.path() / "stderr").string();

    PtyOptions o;
    o.argv = {KESCFG_PATH};
    o.env = environment(on_terminal(c.term));
    o.controlling_terminal = false;
    o.stdin_file = c.stdin_terminal ? "" : "/dev/null";
    o.stdout_file = c.stdout_terminal ? "" : out_path;
    o.stderr_file = err_path;
    expect_refusal(o, 1);

    std::string err = support::read_file(err_path);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(!err.empty() && err.back() == '\n') << err;
    if (!c.stdout_terminal) {
        EXPECT_EQ(support::read_file(out_path), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Env, E2eRefusal,
    ::testing::Values(RefusalCase{"DumbTerminal", "dumb", true, true},
                      RefusalCase{"NoTerm", "", true, true},
                      RefusalCase{"StdoutToFile", "xterm-256color", true, false},
                      RefusalCase{"StdinFromDevNull", "xterm-256color", false, true}),
    case_name<RefusalCase>);

// --- A drive map in error ---

// A drive map that cannot be used is refused before the terminal is touched: status 2, and one
// line on standard error that says where the fault is and what it is.
TEST(E2eDriveMap, FaultEndsWithStatusTwoBeforeTheScreen) {
    support::TempFolder dir("kescfg-e2e");
    std::filesystem::create_directories(dir.path() / "config/kestra");
    std::ofstream(dir.path() / "config/kestra/drives") << "# drives\nC: /srv/kestra/c\nA /media\n";
    const std::string file = (dir.path() / "config/kestra/drives").string();
    struct Case {
        std::string variable;  // NAME=value
        std::string message;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME=" + (dir.path() / "config").string(),
         "kescfg: " + file +
             ":3: expected a drive letter, a colon and a folder, as in C: /srv/kestra/c\n"},
        {"KESTRA_DRIVES=C=/srv/kestra/c;A=floppy",
         "kescfg: KESTRA_DRIVES: \"A=floppy\": the folder of drive A must be absolute: start it "
         "with / or ~/\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        const std::string err_path = (dir.path() / "stderr").string();
        PtyOptions o;
        o.argv = {KESCFG_PATH};
        o.cwd = dir.path().string();
        Start st;
        st.env = {c.variable};
        o.env = environment(st);
        o.stderr_file = err_path;
        expect_refusal(o, 2);
        EXPECT_EQ(support::read_file(err_path), c.message);
    }
}

// --- Help and version ---

// As the sole argument, --help and --version print on standard output and end, with no
// terminal: standard input and output are files, and nothing is loaded or drawn.
TEST(E2eCommandLine, HelpAndVersionNeedNoTerminalStartNothing) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string first_line;  // of standard output
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: kescfg [NAME]"},
        {{"-h"}, 0, "Usage: kescfg [NAME]"},
        {{"--version"}, 0, "kescfg (kestra-setup) " KES_VERSION},
        // Beside another argument the command line counts as none: the editor would start,
        // and refuses, as standard input is no terminal.
        {{"--help", "x"}, 1, ""},
        {{"--version", "--help"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        support::TempFolder dir("kescfg-e2e");
        support::Run run;
        run.argv = {KESCFG_PATH};
        run.argv.insert(run.argv.end(), c.args.begin(), c.args.end());
        run.env = environment(Start{});
        run.cwd = dir.path().string();
        run.stdout_file = (dir.path() / "stdout").string();
        run.stderr_file = (dir.path() / "stderr").string();
        run.timeout_ms = kWaitMs;
        std::optional<int> status = support::run_to_end(run).wait_status;
        ASSERT_TRUE(status);
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), c.code);

        std::string out = support::read_file(run.stdout_file);
        std::string err = support::read_file(run.stderr_file);
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << "terminal control sent";
        if (c.code == 0) {
            EXPECT_EQ(out.substr(0, out.find('\n')), c.first_line);
            EXPECT_EQ(err, "");
            std::istringstream lines(out);
            for (std::string line; std::getline(lines, line);) {
                EXPECT_LE(line.size(), 79u) << line;
            }
        } else {
            EXPECT_EQ(out, "");
            EXPECT_NE(err.find("not a terminal"), std::string::npos) << err;
        }
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            (void)entry;
            ++files;
        }
        EXPECT_EQ(files, 2u) << "only the two output files";
    }
}

}  // namespace
}  // namespace e2e
