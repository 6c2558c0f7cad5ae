/*
 * Runs the modes for scripts as a user would: the words of a command line are parsed, run_mode
 * carries the command out on real files in a work directory, and the tests compare the status,
 * both output texts and the bytes left on the disk. Relative names such as KESTRA.CFG lie in that
 * work directory. Troubles are brought about through the Files object, which can be given drives,
 * failing calls or a short wait for a lock, and through a second writer on the same file. The last
 * test needs no file, since it only turns command lines in error into their messages.
 */
#include "kescfg/commands/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ascii.h"
#include "platform/locale_text.h"
#include "tests/support/failing_calls.h"
#include "tests/support/other_writer.h"
#include "tests/support/work_dir.h"

namespace kescfg {
namespace {

using platform::WorkDir;

const platform::Charset kUtf8(platform::Charset::Kind::kUtf8);

// The example's kind of file: every line is one the reader takes.
const std::string kClean =
    "PRINT=PD04.DRV\r\nPLOTC=1,5\r\nPANX=8\r\nXY=ON\r\nF1=POWER SUPPLY\r\n\x1a";

// Each test gets its own work directory and Files object, as GoogleTest builds the fixture anew
// for every test. What is set on files, such as drives or a lock wait, lasts for the later runs of
// the same test.
class Commands : public testing::Test {
protected:
    WorkDir dir;
    platform::Files files;

    ModeResult run(std::vector<std::string_view> args) { return run(args, files); }
    // The arguments are views, so the strings behind them must live until the call returns; texts
    // joined at run time are kept in named variables for this.
    ModeResult run(std::vector<std::string_view> args, platform::Files& on) {
        std::optional<ParsedCommand> parsed = parse_command_line(args, kUtf8);
        EXPECT_TRUE(parsed && parsed->error.empty()) << (parsed ? parsed->error : "no command");
        // An ASSERT cannot stand in a function that returns a value, so a failed parse returns by
        // hand. The -1 is none of the modes' statuses, so a caller that compares the status fails
        // too.
        if (!parsed || !parsed->error.empty()) return {-1, "", ""};
        return run_mode(parsed->command, on, kUtf8);
    }
};

TEST_F(Commands, Statuses) {
    // With .CFG added the name has 84 characters. The cases hold a view of this string, so it must
    // outlive them.
    const std::string long_name(80, 'N');
    struct Case {
        const char* what;
        std::vector<std::string_view> args;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"list",
         {"--list"},
         kDone,
         "PRINT=PD04.DRV\nPLOTC=1,5\nPANX=8\nXY=ON\nF1=POWER SUPPLY\n",
         ""},
        {"get", {"--get", "f1"}, kDone, "POWER SUPPLY\n", ""},
        {"get of an empty value", {"--get", "PANY"}, kRefused, "", ""},
        {"check of a clean file", {"--check"}, kDone, "", ""},
        {"a file not there",
         {"--list", "NONE"},
         kFileError,
         "",
         "kescfg: NONE.CFG: No such file or directory\n"},
        {"a folder for a file",
         {"--get", "PANX", "FOLDER"},
         kFileError,
         "",
         "kescfg: FOLDER.CFG: Is a directory\n"},
        {"a refused value",
         {"--set", "PANX=20"},
         kRefused,
         "",
         "kescfg: PANX: 20 is outside 0 to 19\nkescfg: nothing written\n"},
        {"a set", {"--set", "PANX=19"}, kDone, "", ""},
        {"a name too long",
         {"--check", long_name},
         kFileError,
         "",
         "kescfg: " + long_name + ".CFG: File name too long\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The files are written anew for each case, since the accepted --set changes the
        // configuration. An empty PD04.DRV is enough for --check to find the driver that PRINT=
        // names, and create_directory gives no error when the folder is there from the case
        // before.
        dir.write("KESTRA.CFG", kClean);
        dir.write("PD04.DRV", "");
        std::filesystem::create_directory(dir.path() / "FOLDER.CFG");
        ModeResult result = run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST_F(Commands, CheckReportsEveryFindingOnItsLine) {
    std::filesystem::create_directory(dir.path() / "DRV");
    dir.write("DRV/PD05.DRV", "");
    dir.write("SITE.CFG",
              "PRINT=DRV/PD04.DRV\r\n"  // 1: the driver is not there
              "PANX=20\r\n"             // 2
              "xy=ON\r\n"               // 3
              "CGRID=on\r\n"            // 4
              "PLOTC=3,9\r\n"           // 5: a warning only
              "PANX=1\r\n"              // 6
              "\r\n"                    // 7
              "F1=A\rB\r\n"             // 8
              "MOUSE=10,10,10,10\r\n"   // 9
              "PLOTTER=XY\r\n"          // 10
              "GRAPH=VGA,7\r\n"         // 11: fine
              "\x1a"
              "F2=LOST\r\n");
    ModeResult result = run({"--check", "SITE"});
    EXPECT_EQ(result.out,
              "SITE.CFG:1: warning: PRINT: the driver file DRV/PD04.DRV is not found\n"
              "SITE.CFG:2: PANX: 20 is outside 0 to 19\n"
              "SITE.CFG:3: line ignored: the key \"xy=\" is not in capitals\n"
              "SITE.CFG:4: CGRID: \"on\" is neither ON nor OFF\n"
              "SITE.CFG:5: warning: PLOTC: \"3,9\" is not a port 1 or 2, a comma and a speed "
              "code 0 to 7\n"
              "SITE.CFG:6: PANX= given again: line 2 gives the value\n"
              "SITE.CFG:8: a CR byte inside the line, which a load drops\n"
              "SITE.CFG:9: the value of MOUSE= has 11 characters: a load keeps the first 8\n"
              "SITE.CFG:9: warning: MOUSE: \"10,10,10\" is not two sensitivities 1 to 10 with a "
              "comma between\n"
              "SITE.CFG:10: PLOTTER: \"XY\" does not begin with HI, HP or RO\n"
              "SITE.CFG:12: text after the byte 26 (Ctrl-Z), which ends what a load reads\n");
    EXPECT_EQ(result.status, kRefused);

    // With the driver in place only the PLOTC warning is left, and warnings alone leave the status
    // at kDone. Lines ended by a bare LF and a text without a Ctrl-Z give no finding.
    dir.write("DRV/PD04.DRV", "");
    dir.write("SITE.CFG", "PRINT=DRV/PD04.DRV\nPLOTC=3\n");  // warnings alone
    result = run({"--check", "SITE"});
    EXPECT_EQ(result.out,
              "SITE.CFG:2: warning: PLOTC: \"3\" is not a port 1 or 2, a comma and a speed code 0 "
              "to 7\n");
    EXPECT_EQ(result.status, kDone);

    dir.write("LONG.CFG", std::string(4090, 'x') + "\nPANX=1\n");
    result = run({"--check", "LONG"});
    EXPECT_EQ(result.out,
              "LONG.CFG:1: line ignored: it holds no key and \"=\"\n"
              "LONG.CFG:2: text past the 4096th character, where a load stops reading\n");
}

TEST_F(Commands, SetIsAllOrNothingAndStoresCapitals) {
    dir.write("KESTRA.CFG", kClean);
    // PANX=5 and LIBR1=/x draw no error, yet neither is stored, because a refused value stops the
    // whole save. Values become capitals before they are judged, so the message shows MAYBE for
    // the maybe that was typed.
    ModeResult refused = run({"--set", "PANX=5", "PANY=20", "xy=maybe", "F2=€", "LIBR1=/x"});
    EXPECT_EQ(refused.status, kRefused);
    EXPECT_EQ(refused.err,
              "kescfg: PANY: 20 is outside 0 to 19\n"
              "kescfg: XY: \"MAYBE\" is neither ON nor OFF\n"
              "kescfg: F2: it holds the character U+20AC, which code page 437 lacks\n"
              "kescfg: nothing written\n");
    EXPECT_EQ(dir.read("KESTRA.CFG"), kClean);

    // Of a key given twice the last value counts.
    ModeResult done = run({"--set", "PANX=1", "PANX=05x", "xy=off", "LIBR1=/home/me/x.lbr", "F1="});
    EXPECT_EQ(done.status, kDone);
    EXPECT_EQ(done.err, "");
    EXPECT_EQ(dir.read("KESTRA.CFG"),
              "PRINT=PD04.DRV\r\nPLOTC=1,5\r\nPANX=05X\r\nXY=OFF\r\nLIBR1=/HOME/ME/X.LBR\r\n\x1a");
}

TEST_F(Commands, SetSaysWhatItCreatedAndWarnsAsTheScreensDo) {
    // No new.CFG exists yet, so --set starts from empty values and says that it created the file.
    // The name keeps its small letters while the values become capitals. The warnings go to
    // standard error and stop neither the save nor the status kDone.
    ModeResult result = run({"--set", "PRINT=c:\\drv\\pd04.drv", "PLOTC=3,9", "new"});
    EXPECT_EQ(result.status, kDone);
    EXPECT_EQ(result.err,
              "kescfg: created new.CFG\n"
              "kescfg: warning: PRINT: the driver file C:\\DRV\\PD04.DRV is not found\n"
              "kescfg: warning: PLOTC: \"3,9\" is not a port 1 or 2, a comma and a speed code 0 "
              "to 7\n");
    EXPECT_EQ(dir.read("new.CFG"), "PRINT=C:\\DRV\\PD04.DRV\r\nPLOTC=3,9\r\n\x1a");
}

TEST_F(Commands, SetRefusesToLoseLinesUnlessForced) {
    const std::string file = "PANX=1\r\nprint=PD04.DRV\r\nPANX=2\r\n\x1aold notes";
    dir.write("KESTRA.CFG", file);
    ModeResult refused = run({"--set", "PANY=3"});
    EXPECT_EQ(refused.status, kRefused);
    EXPECT_EQ(refused.err,
              "kescfg: KESTRA.CFG: a save would lose what a load does not take (--force saves "
              "anyway):\n"
              "KESTRA.CFG:2: line ignored: the key \"print=\" is not in capitals\n"
              "KESTRA.CFG:3: PANX= given again: line 1 gives the value\n"
              "KESTRA.CFG:4: text after the byte 26 (Ctrl-Z), which ends what a load reads\n"
              "kescfg: nothing written\n");
    EXPECT_EQ(dir.read("KESTRA.CFG"), file);

    // With --force the file is written from the loaded values alone: the first PANX= stays, the
    // new PANY is added, and the rest is gone.
    ModeResult forced = run({"--set", "--force", "PANY=3"});
    EXPECT_EQ(forced.status, kDone);
    EXPECT_EQ(dir.read("KESTRA.CFG"), "PANX=1\r\nPANY=3\r\n\x1a");
}

// The Ctrl-Z stands right after the 4096th character: what follows it is text a save would lose.
TEST_F(Commands, TextAfterACtrlZAfterAFullTextIsReportedAndKept) {
    const std::string file = "PANX=1\r\n" + std::string(4089, '\n') + "\x1aPRINT=SECRET";
    const std::string lost =
        "KESTRA.CFG:4091: text after the byte 26 (Ctrl-Z), which ends what a load reads\n";
    dir.write("KESTRA.CFG", file);
    ModeResult checked = run({"--check"});
    EXPECT_EQ(checked.status, kRefused);
    EXPECT_EQ(checked.out, lost);

    ModeResult refused = run({"--set", "PANY=2"});
    EXPECT_EQ(refused.status, kRefused);
    EXPECT_EQ(refused.err,
              "kescfg: KESTRA.CFG: a save would lose what a load does not take (--force saves "
              "anyway):\n" +
                  lost + "kescfg: nothing written\n");
    EXPECT_EQ(dir.read("KESTRA.CFG"), file);
}

TEST_F(Commands, ALineAfterMegabytesOfCrBytesIsReadAndSavedAgain) {
    // The 2,097,152 CR bytes are dropped before the limit of 4096 characters is counted; otherwise
    // the PRINT= line behind them would never be reached. The line also has no line end, and still
    // gives its value.
    dir.write("KESTRA.CFG", std::string(2u << 20, '\r') + "PRINT=C:\\X\\PD04.DRV");
    ModeResult got = run({"--get", "PRINT"});
    EXPECT_EQ(got.status, kDone);
    EXPECT_EQ(got.out, "C:\\X\\PD04.DRV\n");
    EXPECT_EQ(run({"--check"}).out,
              "KESTRA.CFG:1: a CR byte inside the line, which a load drops\n"
              "KESTRA.CFG:1: warning: PRINT: the driver file C:\\X\\PD04.DRV is not found\n");

    // The save writes the loaded value and not the old bytes, so the run of CR bytes disappears
    // and the line gets its CR LF.
    ModeResult forced = run({"--set", "--force", "PANX=1"});
    EXPECT_EQ(forced.status, kDone);
    EXPECT_EQ(dir.read("KESTRA.CFG"), "PRINT=C:\\X\\PD04.DRV\r\nPANX=1\r\n\x1a");
}

TEST_F(Commands, EveryCodePageByteComesBackThroughGetAndSet) {
    // Every code a value may hold; letters come back as capitals, as the screens store them.
    std::string codes;
    // LF would end the line, CR is dropped by a load, Ctrl-Z ends the text and a NUL ends the
    // search, so no value can carry them. The other 252 codes are shared out below as 140 for BOM1
    // and 112 for BOM2.
    for (int b = 1; b < 256; ++b) {
        if (b != 10 && b != 13 && b != 26) codes += static_cast<char>(b);
    }
    const std::string first = codes.substr(0, 140);
    const std::string rest = codes.substr(140);
    std::string shown_first = platform::to_locale_text(first, kUtf8);
    std::string shown_rest = platform::to_locale_text(rest, kUtf8);
    std::string bom1 = "BOM1=" + shown_first;
    std::string bom2 = "BOM2=" + shown_rest;
    ASSERT_EQ(run({"--set", bom1, bom2}).status, kDone);

    std::string capitals = codes;
    for (char& c : capitals) c = ascii::to_upper(c);
    EXPECT_EQ(dir.read("KESTRA.CFG"),
              "BOM1=" + capitals.substr(0, 140) + "\r\nBOM2=" + capitals.substr(140) + "\r\n\x1a");

    // What --get gives, set again, leaves the file as it was.
    ModeResult got1 = run({"--get", "BOM1"});
    ModeResult got2 = run({"--get", "BOM2"});
    EXPECT_EQ(got1.out, platform::to_locale_text(capitals.substr(0, 140), kUtf8) + "\n");
    std::string saved = dir.read("KESTRA.CFG");
    // The LF at the end of what --get prints is not part of the value and has to go before the
    // text is set again.
    std::string again1 = "BOM1=" + got1.out.substr(0, got1.out.size() - 1);
    std::string again2 = "BOM2=" + got2.out.substr(0, got2.out.size() - 1);
    ASSERT_EQ(run({"--set", again1, again2}).status, kDone);
    EXPECT_EQ(dir.read("KESTRA.CFG"), saved);
}

// A mapped drive whose folder is missing is a device error, which fails the command; every
// message names the drive and its folder.
TEST_F(Commands, AMissingDriveFolderIsNamedInEveryMessage) {
    const std::string folder = (dir.path() / "not-mounted").string();
    const std::string drive_c = "drive C: is mapped to " + folder + ", which is not there";
    platform::DriveMap drives;
    // C: leads to a folder that is never made and D: to the work directory. So D:\CFG\KESTRA.CFG
    // is the file written below, while the driver it names on C: cannot be reached.
    drives.map('C', folder);
    drives.map('D', dir.path().string());
    files.use_drives(drives);
    std::filesystem::create_directory(dir.path() / "CFG");
    dir.write("CFG/KESTRA.CFG", "PRINT=C:\\DRV\\PD04.DRV\r\nPANX=1\r\n\x1a");
    struct Case {
        std::vector<std::string_view> args;
        int status;
        std::string out;
        std::string err;
    };
    // The order matters, because all cases share one file: the --check on D: expects the PD04.DRV
    // written above, and the --set cases after it replace PRINT=. A missing folder fails the
    // command only when the configuration itself is on that drive; for the driver it merely
    // lengthens the warning.
    const Case cases[] = {
        {{"--list", "C:\\CFG\\KESTRA"},
         kFileError,
         "",
         "kescfg: C:\\CFG\\KESTRA.CFG: " + drive_c + "\n"},
        {{"--get", "PANX", "C:\\CFG\\KESTRA"},
         kFileError,
         "",
         "kescfg: C:\\CFG\\KESTRA.CFG: " + drive_c + "\n"},
        {{"--check", "c:\\CFG\\KESTRA"},
         kFileError,
         "",
         "kescfg: c:\\CFG\\KESTRA.CFG: " + drive_c + "\n"},
        {{"--set", "PANX=2", "C:\\CFG\\KESTRA"},
         kFileError,
         "",
         "kescfg: C:\\CFG\\KESTRA.CFG: " + drive_c + "\n"},
        // The configuration on a drive that is there, its printer driver on the missing one.
        {{"--check", "D:\\CFG\\KESTRA"},
         kDone,
         "D:\\CFG\\KESTRA.CFG:1: warning: PRINT: the driver file C:\\DRV\\PD04.DRV is not found: " +
             drive_c + "\n",
         ""},
        {{"--set", "PRINT=c:\\drv\\pd05.drv", "D:\\CFG\\KESTRA"},
         kDone,
         "",
         "kescfg: warning: PRINT: the driver file C:\\DRV\\PD05.DRV is not found: " + drive_c +
             "\n"},
        // A driver missing from a folder that is there is only not found.
        {{"--set", "PRINT=D:\\PD05.DRV", "D:\\CFG\\KESTRA"},
         kDone,
         "",
         "kescfg: warning: PRINT: the driver file D:\\PD05.DRV is not found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ModeResult result = run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST_F(Commands, AFileThatFailsWhileReadIsNeitherUsedNorReplaced) {
    dir.write("KESTRA.CFG", kClean);
    platform::FailingCalls calls;
    calls.op = platform::FailingCalls::kRead;
    calls.error = EIO;
    // Two failures, as the --get and the --set below must each meet one.
    calls.times = 2;
    files.use_calls(calls);
    ModeResult got = run({"--get", "PANX"});
    EXPECT_EQ(got.status, kFileError);
    EXPECT_EQ(got.err, "kescfg: KESTRA.CFG: Input/output error\n");
    // A --set has to load the file before it can save it. Going on after a failed read would write
    // the file without the values that were not read.
    ModeResult set = run({"--set", "PANY=1"});
    EXPECT_EQ(set.status, kFileError);
    EXPECT_EQ(dir.read("KESTRA.CFG"), kClean);
}

// A --set whose write fails says what became of the file: whole (it was replaced by a new one
// that was never renamed over it), back (written in place, as a file of two links is), or lost.
TEST_F(Commands, FailedSetSaysWhatBecameOfTheFile) {
    struct Case {
        bool two_links;
        int times;
        std::string said;
    };
    const Case cases[] = {
        {false, 1, "; the file is as it was"},
        {true, 1, "; the old content of the file is back"},
        {true, 2, "; the old content could not be put back: check the file"},
    };
    platform::FailingCalls calls;
    calls.op = platform::FailingCalls::kWrite;
    calls.error = ENOSPC;
    platform::Files failing;
    failing.use_calls(calls);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        WorkDir here;
        here.write("KESTRA.CFG", kClean);
        if (c.two_links) {
            // Renaming a new file over KESTRA.CFG would leave LINK.CFG with the old content, so a
            // file with a second link takes the other way of saving, in place.
            std::filesystem::create_hard_link("KESTRA.CFG", "LINK.CFG");
        }
        // The count is set on the same object that failing was given before the loop, and has to
        // be renewed for each case. With 1 only the write of the new text fails; with 2, for the
        // linked file, putting the old text back fails as well.
        calls.times = c.times;
        ModeResult set = run({"--set", "PANY=1"}, failing);
        EXPECT_EQ(set.status, kFileError);
        EXPECT_EQ(set.err, "kescfg: KESTRA.CFG: " + platform::error_text(ENOSPC) + c.said + "\n");
        // After a single failure the old bytes must be there, whether they were never touched or
        // were put back. After two the content is not checked, as the message promises nothing
        // about it.
        if (c.times == 1) {
            EXPECT_EQ(here.read("KESTRA.CFG"), kClean);
        }
    }
}

// --set waits while another program changes the file, a new one included, and gives up after
// the wait; reading never waits.
TEST_F(Commands, SetWaitsForAnotherWriterAndReadsDoNot) {
    // The other writer lets go only after --set has returned, so the wait must run out for the
    // test to go on; a short one keeps it quick.
    files.set_lock_wait(50);
    for (bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "a file" : "no file yet");
        // The pass before ended with a saved KESTRA.CFG, which would spoil the case of no file.
        // Removing a file that is not there is no error, so the first pass gets by as well.
        std::filesystem::remove("KESTRA.CFG");
        if (exists) dir.write("KESTRA.CFG", kClean);
        support::OtherWriter other("KESTRA.CFG");
        ModeResult set = run({"--set", "PANY=1"});
        EXPECT_EQ(set.status, kFileError);
        EXPECT_EQ(set.err, "kescfg: KESTRA.CFG: another program is changing it\n");
        // Only an existing file can show that reads go through under the lock, since without one
        // they would fail anyway.
        if (exists) {
            EXPECT_EQ(run({"--get", "PANX"}).out, "8\n");
            EXPECT_EQ(run({"--list"}).status, kDone);
        }
        other.release();
        // Looked at once the other writer is done: on Windows its lock is a file of its own.
        EXPECT_EQ(dir.names(),
                  exists ? std::vector<std::string>{"KESTRA.CFG"} : std::vector<std::string>{});
        // The same command succeeds once the other writer is done, and in the second pass it
        // creates the file.
        EXPECT_EQ(run({"--set", "PANY=1"}).status, kDone);
        EXPECT_EQ(run({"--get", "PANY"}).out, "1\n");
    }
}

TEST(CommandLineRefusal, GivesTheUsageOrTheKeys) {
    // Both kinds of error share the status kBadUsage and differ in the help they give: an unknown
    // key brings the list of keys, a wrong use of a mode the usage.
    std::vector<std::string_view> bad_key = {"--get", "NOKEY"};
    ModeResult keys = refuse_command_line(*parse_command_line(bad_key, kUtf8));
    EXPECT_EQ(keys.status, kBadUsage);
    EXPECT_EQ(keys.err, "kescfg: \"NOKEY\" is no key\nThe keys are:\n" + key_list() + "\n");
    std::vector<std::string_view> bad_usage = {"--list", "A", "B"};
    ModeResult usage = refuse_command_line(*parse_command_line(bad_usage, kUtf8));
    EXPECT_EQ(usage.status, kBadUsage);
    EXPECT_EQ(usage.err, "kescfg: --list takes one NAME at most\n" + std::string(kUsage) +
                             "Try 'kescfg --help' for more.\n");
}

}  // namespace
}  // namespace kescfg
