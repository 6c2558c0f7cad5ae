// The real kescfg in its modes for scripts: statuses and texts with standard input and output
// not a terminal, and nothing sent to a terminal when they run on one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/read_file.h"
#include "tests/support/run_to_end.h"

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
               const std::string& lang = "C.UTF-8") {
    support::Run run;
    run.argv = {KESCFG_PATH};
    run.argv.insert(run.argv.end(), args.begin(), args.end());
    Start st;
    st.lang = lang;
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
        {{"--check"}, 1, "KESTRA.CFG:1: PRINT: the driver file PD04.DRV is not found\n", ""},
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

// On a terminal, a command writes its text and nothing else: no control sequence, and the
// terminal's settings as they were.
TEST(E2eCommands, SendNothingToTheTerminal) {
    support::TempFolder dir("kescfg-e2e");
    std::ofstream(dir.path() / "KESTRA.CFG", std::ios::binary) << kExample;
    const std::vector<std::vector<std::string>> commands = {
        {"--get", "PANX"}, {"--set", "PANY=2"}, {"--check"}, {"--get", "NOKEY"}};
    const std::vector<std::string> outputs = {
        "8\r\n", "", "KESTRA.CFG:1: PRINT: the driver file PD04.DRV is not found\r\n", ""};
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
