// The real kescfg in its modes for scripts: statuses and texts with standard input and output
// not a terminal, and nothing sent to a terminal when they run on one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/read_file.h"
#include "tests/support/run_to_end.h"
#include "tests/support/terminal_controls.h"

namespace e2e {
namespace {

const char kExample[] = "PRINT=PD04.DRV\r\nPANX=8\r\nXY=ON\r\nF1=\x01 POWER \xdb\r\n\x1a";

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs kescfg with the arguments in the folder, standard input from /dev/null and standard
// output and error to files.
Ran run_kescfg(const std::filesystem::path& dir, std::vector<std::string> args,
               const std::string& lang = "C.UTF-8", std::vector<std::string> env = {}) {
    support::Run run;
    run.argv = {KESCFG_PATH};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    Start st;
    st.lang = lang;
    st.env = std::move(env);
    run.env = environment(st);
    run.cwd = dir.string();
    run.stdout_file = (dir / "stdout").string();
    run.stderr_file = (dir / "stderr").string();
    run.timeout_ms = kWaitMs;
    std::optional<int> status = support::run_to_end(run).wait_status;
    Ran ran;
    if (status && WIFEXITED(*status)) ran.status = WEXITSTATUS(*status);
    ran.out = support::read_file(run.stdout_file);
    ran.err = support::read_file(run.stderr_file);
    return ran;
}

TEST(E2eCommands, GiveTheirStatusesWithoutATerminal) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err_start;
    };
    const Case cases[] = {
        {{"--list"}, 0, "PRINT=PD04.DRV\nPANX=8\nXY=ON\nF1=☺ POWER █\n", ""},
        {{"--get", "xy"}, 0, "ON\n", ""},
        {{"--get", "PANY"}, 1, "", ""},
        {{"--check"},
         0,
         "KESTRA.CFG:1: warning: PRINT: the driver file PD04.DRV is not found\n",
         ""},
        {{"--set", "PANX=25"}, 1, "", "kescfg: PANX: 25 is outside 0 to 19\n"},
        {{"--get"}, 2, "", "kescfg: --get takes a KEY, then one NAME at most\nUsage: kescfg"},
        {{"--get", "COLOUR"}, 2, "", "kescfg: \"COLOUR\" is no key\nThe keys are:\nPRINT GRAPH"},
        {{"--list", "MISSING"}, 3, "", "kescfg: MISSING.CFG: No such file or directory\n"},
        {{"--set", "PANY=3", "NODIR/X"}, 3, "", "kescfg: NODIR/X.CFG: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        support::TempFolder dir("kescfg-e2e");
        std::ofstream(dir.path() / "KESTRA.CFG", std::ios::binary) << kExample;
        Ran ran = run_kescfg(dir.path(), c.args);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.out, c.out);
        EXPECT_EQ(ran.err.substr(0, c.err_start.size()), c.err_start) << ran.err;
        EXPECT_EQ(support::read_file(dir.path() / "KESTRA.CFG"), kExample);
    }
}

// The manual's own idiom, kescfg --check SITE && kescfg SITE, holds for the example: a driver
// that is not found is a warning, as on the screen. A mapped drive whose folder is missing is
// named with the folder.
TEST(E2eCommands, CheckOfTheExampleWarnsOfItsDriverOnly) {
    support::TempFolder dir("kescfg-e2e");
    std::filesystem::copy_file(EXAMPLE_CONFIG, dir.path() / "KESTRA.CFG");
    const std::string drive = (dir.path() / "c").string();
    const std::string warning =
        "KESTRA.CFG:1: warning: PRINT: the driver file C:\\KESTRA\\DRV\\PD04.DRV is not found";
    struct Case {
        std::vector<std::string> env;
        std::string out;
    };
    const Case cases[] = {
        {{}, warning + "\n"},
        {{"KESTRA_DRIVES=C=" + drive},
         warning + ": drive C: is mapped to " + drive + ", which is not there\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.env));
        Ran ran = run_kescfg(dir.path(), {"--check"}, "C.UTF-8", c.env);
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(ran.out, c.out);
        EXPECT_EQ(ran.err, "");
    }
    // With the driver where the drive map finds it, nothing is found.
    std::filesystem::create_directories(dir.path() / "c/kestra/drv");
    std::ofstream(dir.path() / "c/kestra/drv/pd04.drv") << "driver";
    Ran ran = run_kescfg(dir.path(), {"--check"}, "C.UTF-8", {"KESTRA_DRIVES=C=" + drive});
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out, "");
}

// As the sole argument, a word that begins with "-" is an option: -h is --help, and one that is
// no option is refused before the terminal is touched, with the usage. Beside another argument it
// is one of the editor's arguments, and ./-x names the configuration -x.CFG.
TEST(E2eCommands, ASoleArgumentThatIsNoOptionIsRefused) {
    support::TempFolder dir("kescfg-e2e");
    const std::string usage =
        "Usage: kescfg [NAME]\n"
        "   or: kescfg --list [NAME]\n"
        "   or: kescfg --get KEY [NAME]\n"
        "   or: kescfg --set [--force] KEY=VALUE... [NAME]\n"
        "   or: kescfg --check [NAME]\n"
        "   or: kescfg --help | --version\n"
        "Try 'kescfg --help' for more.\n";
    struct Case {
        std::string arg;
        std::string err;
    };
    const Case cases[] = {
        {"-x", "kescfg: unknown option '-x'\n" + usage},
        {"-H", "kescfg: unknown option '-H'\n" + usage},
        {"-", "kescfg: unknown option '-'\n" + usage},
        {"--", "kescfg: unknown option '--'\n" + usage},
        {"--lists", "kescfg: unknown option '--lists'\n" + usage},
        {"-AB\x1b[31mRED", "kescfg: unknown option '-AB\\x1b[31mRED'\n" + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        Ran ran = run_kescfg(dir.path(), {c.arg});
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(ran.err, c.err);
    }
    Ran help = run_kescfg(dir.path(), {"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, run_kescfg(dir.path(), {"--help"}).out);
    EXPECT_TRUE(help.out.starts_with(usage.substr(0, usage.find("Try")))) << help.out;
    EXPECT_EQ(help.err, "");
}

class E2eOptionLikeName : public KescfgRun {};

TEST_F(E2eOptionLikeName, WithItsFolderIsAConfigurationName) {
    Start st;
    st.args = {"./-x"};  // the fixture gives it the empty file ./-x.CFG
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, file_menu()); }, kWaitMs)) << dump(s);
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, file_menu(), ""); }, kWaitMs)) << dump(s);
    confirm_quit(s);
}

TEST(E2eCommands, SetWhatGetGave) {
    support::TempFolder dir("kescfg-e2e");
    std::ofstream(dir.path() / "KESTRA.CFG", std::ios::binary) << kExample;
    Ran got = run_kescfg(dir.path(), {"--get", "F1"});
    ASSERT_EQ(got.status, 0);
    Ran set = run_kescfg(dir.path(), {"--set", "F1=" + got.out.substr(0, got.out.size() - 1),
                                      "PANX=+9", "libr2=c:\\lib\\user.lbr"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(support::read_file(dir.path() / "KESTRA.CFG"),
              "PRINT=PD04.DRV\r\nPANX=+9\r\nXY=ON\r\nF1=\x01 POWER \xdb\r\nLIBR2=C:\\LIB\\USER.LBR"
              "\r\n\x1a");

    // In the C locale a character above ASCII is refused, and shown as "?".
    Ran refused = run_kescfg(dir.path(), {"--set", "F2=caf\xc3\xa9"}, "C");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "kescfg: F2: it holds a byte above 127, which the locale's ASCII lacks\n"
              "kescfg: nothing written\n");
    EXPECT_EQ(run_kescfg(dir.path(), {"--get", "F1"}, "C").out, "? POWER ?\n");
}

// The locales in which the programs' output is checked for control bytes, with their character
// sets.
struct Locale {
    const char* lang;
    platform::Charset::Kind kind;
};
const Locale kLocales[] = {{"C.UTF-8", platform::Charset::Kind::kUtf8},
                           {"C", platform::Charset::Kind::kAscii}};

// Texts that drive a terminal: a colour (CSI), the title (OSC ended by BEL), and the 8-bit CSI
// as a byte of its own and as the UTF-8 character U+009B.
const std::string kColour = "AB\x1b[31mRED";
const std::string kTitle = "N\x1b]0;x\a";
const std::string kCsi8 =
    "C\x9b"
    "31m";
const std::string kCsiUtf8 =
    "U\xc2\x9b"
    "31m";
// A file of that name is there, with a finding on each line.
const std::string kFound = "F\x1b[31m";

TEST(E2eCommands, EscapeControlBytesOfArgumentsAndFileNames) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string shown;  // in standard output or error, whatever the locale
    };
    const Case cases[] = {
        {{"--list", kTitle}, 3, "kescfg: N\\x1b]0;x\\x07.CFG: No such file or directory\n"},
        {{"--get", kColour}, 2, "kescfg: \"AB\\x1b[31mRED\" is no key\n"},
        {{"--get", kCsi8}, 2, "kescfg: \"C\\x9b31m\" is no key\n"},
        {{"--get", kCsiUtf8}, 2, "kescfg: \"U\\xc2\\x9b31m\" is no key\n"},
        {{"--get", "PANX", kColour}, 3, "kescfg: AB\\x1b[31mRED.CFG: No such file or directory\n"},
        {{"--get", "PANX", kCsiUtf8}, 3, "kescfg: U\\xc2\\x9b31m.CFG: No such file or directory\n"},
        {{"--set", "XY=\x1b[1m"}, 1, "[1M\" is neither ON nor OFF\n"},
        {{"--set", "XY=" + kCsiUtf8}, 1, "kescfg: XY: "},
        {{"--set", kColour + "=1", "X"},
         2,
         "kescfg: \"AB\\x1b[31mRED=1\" is no KEY=VALUE, and only the last argument may be the "
         "NAME\n"},
        {{"--set", "PANY=3", kTitle}, 0, "kescfg: created N\\x1b]0;x\\x07.CFG\n"},
        {{"--set", "PANY=3", kCsi8 + "/X"},
         3,
         "kescfg: C\\x9b31m/X.CFG: No such file or directory\n"},
        {{"--check", kFound},
         1,
         "F\\x1b[31m.CFG:1: PANX: 25 is outside 0 to 19\n"
         "F\\x1b[31m.CFG:2: line ignored: the key \"xy=\" is not in capitals\n"},
        {{"--set", "PANY=3", kFound},
         1,
         "kescfg: F\\x1b[31m.CFG: a save would lose what a load does not take (--force saves "
         "anyway):\nF\\x1b[31m.CFG:2: line ignored"},
    };
    for (const Locale& locale : kLocales) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale.lang) + " " + testing::PrintToString(c.args));
            support::TempFolder dir("kescfg-e2e");
            std::ofstream(dir.path() / "KESTRA.CFG", std::ios::binary) << kExample;
            std::ofstream(dir.path() / (kFound + ".CFG"), std::ios::binary)
                << "PANX=25\r\nxy=ON\r\n\x1a";
            Ran ran = run_kescfg(dir.path(), c.args, locale.lang);
            EXPECT_EQ(ran.status, c.status) << ran.err;
            EXPECT_EQ(support::first_control(ran.out, locale.kind), std::string::npos) << ran.out;
            EXPECT_EQ(support::first_control(ran.err, locale.kind), std::string::npos) << ran.err;
            EXPECT_NE((ran.out + ran.err).find(c.shown), std::string::npos) << ran.out << ran.err;
        }
    }
    // The locale's other characters are kept.
    support::TempFolder dir("kescfg-e2e");
    EXPECT_EQ(run_kescfg(dir.path(), {"--list", "caf\xc3\xa9"}).err,
              "kescfg: caf\xc3\xa9.CFG: No such file or directory\n");
}

TEST(E2eCommands, ShowControlBytesOfTheDriveMapAsEscapes) {
    support::TempFolder dir("kescfg-e2e");
    std::filesystem::path config = dir.path() / ("x" + kColour);
    std::filesystem::create_directories(config / "kestra");
    std::ofstream(config / "kestra" / "drives") << "Q /srv\n";
    struct Case {
        std::string variable;
        std::string shown;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME=" + config.string(),
         "xAB\\x1b[31mRED/kestra/drives:1: expected a drive letter"},
        {"KESTRA_DRIVES=C=" + kColour, "kescfg: KESTRA_DRIVES: \"C=AB\\x1b[31mRED\": "},
        {"KESTRA_DRIVES=" + kCsiUtf8, "kescfg: KESTRA_DRIVES: \"U\\xc2\\x9b31m\": "},
    };
    for (const Locale& locale : kLocales) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale.lang) + " " + c.variable);
            Ran ran = run_kescfg(dir.path(), {"--list"}, locale.lang, {c.variable});
            EXPECT_EQ(ran.status, 2);
            EXPECT_EQ(support::first_control(ran.err, locale.kind), std::string::npos) << ran.err;
            EXPECT_NE(ran.err.find(c.shown), std::string::npos) << ran.err;
        }
    }
}

// On a terminal, a command writes its text and nothing else: no control sequence, and the
// terminal's settings as they were.
TEST(E2eCommands, SendNothingToTheTerminal) {
    support::TempFolder dir("kescfg-e2e");
    std::ofstream(dir.path() / "KESTRA.CFG", std::ios::binary) << kExample;
    const std::vector<std::vector<std::string>> commands = {
        {"--get", "PANX"}, {"--set", "PANY=2"}, {"--check"}, {"--get", "NOKEY"}, {"-x"}};
    const std::vector<std::string> outputs = {
        "8\r\n", "", "KESTRA.CFG:1: warning: PRINT: the driver file PD04.DRV is not found\r\n", "",
        ""};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(commands[i]));
        PtyOptions o;
        o.argv = {KESCFG_PATH};
        o.argv.insert(o.argv.end(), commands[i].begin(), commands[i].end());
        o.cwd = dir.path().string();
        o.env = environment(Start{});
        o.stderr_file = (dir.path() / "stderr").string();
        PtySession s(o);
        std::optional<ExitStatus> status = s.wait_exit(kWaitMs);
        ASSERT_TRUE(status);
        s.settle(50, 1000);
        EXPECT_EQ(s.output(), outputs[i]);
        EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()));
    }
}

}  // namespace
}  // namespace e2e
