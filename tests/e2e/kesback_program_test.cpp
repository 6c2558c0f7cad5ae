// The real kesback, run in a scratch folder: through a recording interpreter named by COMSPEC,
// which logs the arguments it is given, and without COMSPEC, starting stand-in kespass and back
// programs from PATH, which log theirs.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/run_to_end.h"
#include "tests/support/seen_texts.h"
#include "tests/support/temp_folder.h"
#include "tests/support/terminal_controls.h"

namespace kesback {
namespace {

namespace fs = std::filesystem;
using support::read_file;

constexpr const char* kBanner = seen::kKesbackBanner;

// A final newline adds no empty last line, while a blank line in the middle is kept as an empty
// string. Empty text gives an empty vector, so a log or error text with nothing in it compares
// equal to {}.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Logs one line per run: the program's own name (empty for the recording interpreter), then
// each argument in brackets.
std::string logging(const std::string& program) {
    // The name stands inside single quotes in the script, so it must hold no single quote itself.
    // printf '%s' writes backslashes in an argument unchanged, where echo might interpret them.
    // The log is a relative path, so it lands in the folder kesback was started in. For back given
    // DRAW1 and C the line is back[DRAW1][C].
    return "printf '%s' '" + program +
           "' >> log; for a in \"$@\"; do printf '[%s]' \"$a\" >> log; done; echo >> log\n";
}

struct Result {
    pid_t pid = 0;
    int status = -1;  // the exit status, or -1 when kesback did not exit normally
    std::string out;
    std::string err;
};

// The tests fill this by position, as in {args, comspec, pipe, locale}, so a new field belongs at
// the end and the order of the others must stay.
struct Start {
    std::vector<std::string> args;
    // An optional that holds "" is not the same as std::nullopt: it puts an empty COMSPEC= in the
    // environment, and the tests try both.
    std::optional<std::string> comspec;  // COMSPEC is unset when empty
    bool out_to_pipe = false;            // else to a file
    std::string locale = "";             // LC_ALL, when not empty
};

// A scratch folder, removed at the end, in which kesback runs with PATH leading to its bin/.
class Scratch {
public:
    // folder_ is a member with its own initializer, so it already exists when this body runs.
    Scratch() { fs::create_directory(folder_.path() / "bin"); }

    fs::path path(const std::string& name) const { return folder_.path() / name; }
    // Only the logging scripts create "log", so its absence is how a test shows that neither
    // command was started.
    bool has(const std::string& name) const { return fs::exists(folder_.path() / name); }
    std::vector<std::string> log() const { return lines_of(read_file(folder_.path() / "log")); }

    // A file; name relative to the folder.
    fs::path write(const std::string& name, const std::string& text, fs::perms perms) const {
        fs::path file = folder_.path() / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. That has to happen before a run, as Linux refuses to execute a file that is
        // still open for writing.
        std::ofstream(file) << text;
        // This replaces the whole mode, so the result does not depend on the umask.
        fs::permissions(file, perms);
        return file;
    }
    fs::path script(const std::string& name, const std::string& body) const {
        return write(name, "#!/bin/sh\n" + body, fs::perms::owner_all);
    }
    // The recording interpreter: logs "/c" and the command text, then does what the command's
    // first word asks.
    std::string recorder(const std::string& kespass_does, const std::string& back_does) const {
        // kesback passes "/c" and then the whole command text as one argument, so $2 is for
        // example "kespass DRAW1 H" and the patterns match on its first word. Logging comes before
        // the case, so a run is recorded even when its action is an exit or a kill. The path
        // returned is meant for Start::comspec.
        return script("recorder", logging("") + "case \"$2\" in\n  kespass*) " + kespass_does +
                                      ";;\n  back*) " + back_does + ";;\nesac\n")
            .string();
    }
    void stand_in(const std::string& program, const std::string& then) const {
        // The log line is written before the extra commands, so these may end the script in any
        // way without losing it.
        script("bin/" + program, logging(program) + then + "\n");
    }
    // The same without "#!", which the system will not execute for its format.
    void bare_stand_in(const std::string& program, const std::string& then) const {
        write("bin/" + program, logging(program) + then + "\n", fs::perms::owner_all);
    }

    Result run(const Start& st) const {
        support::Run run;
        run.argv = {KESBACK_PATH};
        run.argv.insert(run.argv.end(), st.args.begin(), st.args.end());
        // The values the test process inherited are dropped first, so kesback sees only the
        // COMSPEC and PATH set below, or no COMSPEC at all.
        run.env = support::environment_without({"COMSPEC=", "PATH="});
        run.env.push_back("PATH=" + (folder_.path() / "bin").string() + ":/usr/bin:/bin");
        if (st.comspec) run.env.push_back("COMSPEC=" + *st.comspec);
        // LC_ALL overrides LANG and the other LC_ variables. When the field is empty, the locale
        // settings of the test process stay in force.
        if (!st.locale.empty()) run.env.push_back("LC_ALL=" + st.locale);
        // The scripts write log, parents and canary by relative name, so this working folder is
        // what puts them where has(), log() and path() look.
        run.cwd = folder_.path().string();
        run.stdout_to_pipe = st.out_to_pipe;
        run.stdout_file = path("stdout").string();
        run.stderr_file = path("stderr").string();
        support::Ended ended = support::run_to_end(run);

        Result r;
        r.pid = ended.pid;
        r.status = ended.exit_code();
        // Output sent to a pipe comes back in ended.out; otherwise it has to be read from the file
        // in the scratch folder.
        r.out = st.out_to_pipe ? ended.out : read_file(run.stdout_file);
        r.err = read_file(run.stderr_file);
        return r;
    }

private:
    support::TempFolder folder_{"kesback_test"};
};

// The first argument is the drawing name, whatever it looks like. The words after it are searched
// for the letters C, N and S in either case and at any position: N or S leaves kespass out, C and
// S are handed to back, in that order. So "/nc" skips kespass and passes C, "SAVE" counts as S,
// and "/X" changes nothing. In the command text two spaces stand before the first option.
TEST(Kesback, OptionWordsChooseTheCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> log;  // what the recording interpreter was given, in order
    };
    const Case cases[] = {
        {{"DRAW1"}, {"[/c][kespass DRAW1 H]", "[/c][back DRAW1]"}},
        {{"DRAW1", "c"}, {"[/c][kespass DRAW1 H]", "[/c][back DRAW1  C]"}},
        {{"DRAW1", "N"}, {"[/c][back DRAW1]"}},
        {{"DRAW1", "S"}, {"[/c][back DRAW1  S]"}},
        {{"DRAW1", "cs"}, {"[/c][back DRAW1  C S]"}},
        {{"DRAW1", "c", "s"}, {"[/c][back DRAW1  C S]"}},
        {{"DRAW1", "s", "c"}, {"[/c][back DRAW1  C S]"}},
        {{"DRAW1", "/nc"}, {"[/c][back DRAW1  C]"}},
        {{"DRAW1", "SAVE"}, {"[/c][back DRAW1  S]"}},
        {{"DRAW1", "S", "/X"}, {"[/c][back DRAW1  S]"}},
        {{"DRAW1", "/X"}, {"[/c][kespass DRAW1 H]", "[/c][back DRAW1]"}},
        {{"draw1", "c"}, {"[/c][kespass draw1 H]", "[/c][back draw1  C]"}},
        {{"/N", "DRAW1"}, {"[/c][kespass /N H]", "[/c][back /N]"}},
        {{"CNS"}, {"[/c][kespass CNS H]", "[/c][back CNS]"}},
        {{"two words", "x"}, {"[/c][kespass two words H]", "[/c][back two words]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Scratch s;
        Result r = s.run({c.args, s.recorder("exit 0", "exit 0")});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, kBanner);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(s.log(), c.log);
    }
}

TEST(Kesback, ExitStatusIsThatOfTheBackCommand) {
    struct Case {
        const char* name;
        std::string kespass_does;
        std::string back_does;
        int status;
    };
    const Case cases[] = {
        {"success", "exit 0", "exit 0", 0},
        {"a failure of back is passed on", "exit 0", "exit 42", 42},
        {"the result of kespass is not looked at", "exit 9", "exit 0", 0},
        {"back ended by a signal", "exit 0", "kill -TERM $$", 128 + SIGTERM},
        {"kespass ended by a signal does not stop back", "kill -KILL $$", "exit 3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        Result r = s.run({{"DRAW1"}, s.recorder(c.kespass_does, c.back_does)});
        EXPECT_EQ(r.status, c.status);
        // Both commands are expected in every case: neither a failing nor a killed kespass keeps
        // back from running.
        EXPECT_EQ(s.log(), (std::vector<std::string>{"[/c][kespass DRAW1 H]", "[/c][back DRAW1]"}));

        Scratch direct;
        direct.stand_in("kespass", c.kespass_does);
        direct.stand_in("back", c.back_does);
        r = direct.run({{"DRAW1"}, std::nullopt});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(direct.log(), (std::vector<std::string>{"kespass[DRAW1][H]", "back[DRAW1]"}));
    }
}

TEST(Kesback, InterpreterThatCannotStartGivesReasonAnd255) {
    Scratch s;
    s.script("recorder", logging(""));
    // Without an execute bit the file exists but cannot be started, which gives "Permission
    // denied" instead of "No such file or directory". The folder bin in the last case is refused
    // with the same reason.
    fs::permissions(s.path("recorder"), fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        std::string comspec;
        std::vector<std::string> args;
        std::string reason;
        // A failed start of kespass does not stop the attempt at back, so the same message comes
        // twice; with the option n only back is tried and it comes once.
        std::size_t lines;  // one for each command that could not be started
    };
    const Case cases[] = {
        {s.path("missing").string(), {"DRAW1", "c"}, "No such file or directory", 2},
        {s.path("recorder").string(), {"DRAW1"}, "Permission denied", 2},
        {s.path("bin").string(), {"DRAW1", "n"}, "Permission denied", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comspec);
        Result r = s.run({c.args, c.comspec});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.out, kBanner);
        // The parentheses choose the constructor that repeats one string c.lines times; braces
        // would be read as a list of elements.
        std::vector<std::string> expected(c.lines, "kesback: " + c.comspec + ": " + c.reason);
        EXPECT_EQ(lines_of(r.err), expected);
    }
    EXPECT_FALSE(s.has("log"));
}

TEST(Kesback, HelpAndVersionAsTheSoleArgumentRunNothing) {
    struct Case {
        std::string arg;
        std::string first_line;
    };
    const Case cases[] = {
        {"--help", "Usage: kesback DRAWING [OPTION]..."},
        {"-h", "Usage: kesback DRAWING [OPTION]..."},
        {"--version", "kesback (kestra-setup) " KES_VERSION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // "recorder" only marks the round that has a COMSPEC. The real path depends on the scratch
        // folder made inside the loop and is filled in there.
        for (std::optional<std::string> comspec : {std::optional<std::string>{}, {"recorder"}}) {
            Scratch s;
            s.stand_in("kespass", "");
            s.stand_in("back", "");
            if (comspec) comspec = s.recorder("exit 0", "exit 0");
            Result r = s.run({{c.arg}, comspec});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            std::vector<std::string> out = lines_of(r.out);
            ASSERT_FALSE(out.empty());
            EXPECT_EQ(out[0], c.first_line);
            // Help and version text must stand alone, without the banner that the other runs print
            // first.
            EXPECT_EQ(r.out.find("KESTRA BACK ANNOTATOR"), std::string::npos);
            EXPECT_FALSE(s.has("log"));
        }
    }
}

TEST(Kesback, HelpAndVersionAfterADrawingNameAreOptionWords) {
    Scratch s;
    // "--version" holds N and S; "--help" none of C, N and S.
    Result r = s.run({{"DRAW1", "--version"}, s.recorder("exit 0", "exit 0")});
    EXPECT_EQ(r.out, kBanner);
    r = s.run({{"--help", "--help"}, s.recorder("exit 0", "exit 0")});
    EXPECT_EQ(r.out, kBanner);
    // Both runs append to one log: the first line is from "--version", which skips kespass and
    // passes S, and the other two are from "--help" used as the drawing name.
    EXPECT_EQ(s.log(), (std::vector<std::string>{"[/c][back DRAW1  S]", "[/c][kespass --help H]",
                                                 "[/c][back --help]"}));
}

TEST(Kesback, BannerComesFirstOnAFileAndOnAPipe) {
    // Standard output is normally buffered in full when it is not a terminal. A banner still in
    // the buffer when a child starts would appear after the child's text, so kesback has to write
    // it out before the first start.
    for (bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "file");
        Scratch s;
        Start st{{"DRAW1"}, s.recorder("echo kespass writes", "echo back writes"), pipe};
        Result r = s.run(st);
        EXPECT_EQ(r.out, std::string(kBanner) + "kespass writes\nback writes\n");
    }
}

TEST(Kesback, WithoutComspecProgramsStartFromPathInTurn) {
    // An empty COMSPEC must behave just like an unset one.
    for (std::optional<std::string> comspec : {std::optional<std::string>{}, {""}}) {
        SCOPED_TRACE(comspec ? "COMSPEC empty" : "COMSPEC unset");
        Scratch s;
        // kespass logs again as it ends, so a back that started early would log in between.
        s.stand_in("kespass", "sleep 0.1; echo 'kespass ended' >> log; exit 3");
        s.stand_in("back", "exit 5");
        Result r = s.run({{"DRAW1", "c"}, comspec});
        // The 5 comes from back; the 3 from kespass is ignored here too.
        EXPECT_EQ(r.status, 5);
        EXPECT_EQ(r.out, kBanner);
        EXPECT_EQ(r.err, "");
        // Without an interpreter the options arrive as arguments of their own, [DRAW1][C], not as
        // one command text.
        EXPECT_EQ(s.log(), (std::vector<std::string>{"kespass[DRAW1][H]", "kespass ended",
                                                     "back[DRAW1][C]"}));
    }
}

TEST(Kesback, WithoutComspecKesbackIsTheParentOfEachProgram) {
    for (bool hash_bang : {true, false}) {
        SCOPED_TRACE(hash_bang ? "#!/bin/sh" : "no #!, run by /bin/sh");
        Scratch s;
        for (const char* program : {"kespass", "back"}) {
            // $PPID is the process that started the script. If kesback went through a shell that
            // stayed in between, that shell's id would be logged instead. For a file without "#!",
            // /bin/sh therefore has to take the place of the child and not start a further one.
            std::string then = "echo $PPID >> parents";
            if (hash_bang) {
                s.stand_in(program, then);
            } else {
                s.bare_stand_in(program, then);
            }
        }
        Result r = s.run({{"DRAW1"}, std::nullopt});
        EXPECT_EQ(r.status, 0);
        std::string kesback = std::to_string(r.pid);
        EXPECT_EQ(lines_of(read_file(s.path("parents"))),
                  (std::vector<std::string>{kesback, kesback}));
    }
}

// The names hold what a shell would split, expand or execute. Were one of them passed through a
// shell, a file named canary could appear or the logged argument would differ from the name, and
// both are checked.
TEST(Kesback, WithoutComspecEveryNameIsOneWordRunsNothingElse) {
    const std::string names[] = {
        "two words",
        "x; touch canary",
        "a|touch canary",
        "a&&touch canary",
        "$(touch canary)",
        "`touch canary`",
        "a>canary",
        "it's",
        "'; touch canary; '",
        "say \"hi\" >canary",
        "$HOME",
        "*",
        "bin/*",
        "~",
        "line\ntouch canary",
        "tab\there",
        "{a,b}",
        " lead and trail ",
        "\\'$(touch canary)\\",
        "C:\\KES\\DRAW1",
        "a#b",
        "!canary",
    };
    struct Options {
        std::vector<std::string> words;
        std::string kespass_log;  // "%s" for the name; empty when kespass is skipped
        std::string back_log;
    };
    // The third row has "/x", which holds none of the letters, and "Cs", which holds both C and S,
    // so kespass is skipped and back gets two arguments.
    const Options options[] = {
        {{}, "kespass[%s][H]", "back[%s]"},
        {{"c"}, "kespass[%s][H]", "back[%s][C]"},
        {{"/x", "Cs"}, "", "back[%s][C][S]"},
    };
    for (const std::string& name : names) {
        for (const Options& o : options) {
            SCOPED_TRACE(name + " " + testing::PrintToString(o.words));
            // A fresh folder for each pair keeps a log or canary from an earlier pair out of the
            // checks.
            Scratch s;
            s.stand_in("kespass", "");
            s.stand_in("back", "");
            std::vector<std::string> args = {name};
            args.insert(args.end(), o.words.begin(), o.words.end());
            Result r = s.run({args, std::nullopt});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            std::string log;
            // line is a copy, so the template in options stays intact for the next name. With "two
            // words" and the option c the expected log is kespass[two words][H] and then back[two
            // words][C].
            for (std::string line : {o.kespass_log, o.back_log}) {
                if (line.empty()) continue;
                log += line.replace(line.find("%s"), 2, name) + "\n";
            }
            // The text is compared whole because one of the names holds a newline and would be
            // split by log().
            EXPECT_EQ(read_file(s.path("log")), log);
            EXPECT_FALSE(s.has("canary"));
        }
    }
}

// As in a shell, 127 means that the program was not found and 126 that it was found but could not
// be executed. Only back decides the status: with kespass missing the result is still the 5 of
// back.
TEST(Kesback, WithoutComspecFailedStartIsReportedAsAShellWould) {
    struct Case {
        const char* name;
        const char* kespass;  // "script", "bare" (no #!), "missing", "plain" (not executable)
        const char* back;
        int status;
        std::vector<std::string> err;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"kespass not found: reported, and back still runs",
         "missing",
         "script",
         5,
         {"kesback: kespass: No such file or directory"},
         {"back[DRAW1][C]"}},
        {"back not found",
         "script",
         "missing",
         127,
         {"kesback: back: No such file or directory"},
         {"kespass[DRAW1][H]"}},
        {"neither found",
         "missing",
         "missing",
         127,
         {"kesback: kespass: No such file or directory",
          "kesback: back: No such file or directory"},
         {}},
        {"kespass cannot be executed",
         "plain",
         "script",
         5,
         {"kesback: kespass: Permission denied"},
         {"back[DRAW1][C]"}},
        {"back cannot be executed",
         "script",
         "plain",
         126,
         {"kesback: back: Permission denied"},
         {"kespass[DRAW1][H]"}},
        {"files without #! run under /bin/sh",
         "bare",
         "bare",
         5,
         {},
         {"kespass[DRAW1][H]", "back[DRAW1][C]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        for (auto [program, kind] : {std::pair{"kespass", c.kespass}, {"back", c.back}}) {
            std::string_view k = kind;
            std::string exit = program == std::string_view("back") ? "exit 5" : "exit 0";
            // "missing" matches none of these tests, so no file is written. The search then goes
            // on to /usr/bin and /bin, so the case needs a system without programs of these names
            // there.
            if (k == "script") s.stand_in(program, exit);
            if (k == "bare") s.bare_stand_in(program, exit);
            if (k == "plain") {
                s.write(std::string("bin/") + program, "#!/bin/sh\n",
                        fs::perms::owner_read | fs::perms::owner_write);
            }
        }
        Result r = s.run({{"DRAW1", "c"}, std::nullopt});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, kBanner);
        EXPECT_EQ(lines_of(r.err), c.err);
        EXPECT_EQ(s.log(), c.log);
    }
}

// With COMSPEC the name becomes part of a command text, so characters the interpreter would act
// on, and control characters, make kesback refuse it. Without COMSPEC names such as "a>canary" are
// accepted, since they are passed as a plain argument.
TEST(Kesback, ComspecRefusesNamesItWouldActOn) {
    const std::string names[] = {
        "a|touch canary", "a&touch canary", "a>canary", "a<b",     "a^b",     "say \"hi\"",
        "%PATH%",         "tab\tx",         "line\nx",  "del\x7f", "\x1b[2J",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Scratch s;
        // The recorder here would run and log if it were started, so the missing log shows that
        // the name was refused beforehand.
        Result r = s.run({{name}, s.recorder("exit 0", "exit 0")});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.out, kBanner);
        EXPECT_TRUE(r.err.starts_with("kesback: ")) << r.err;
        // A single line means that the refusal is reported once, not once for each command, and
        // that a newline in the name does not break the message in two.
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
        EXPECT_FALSE(s.has("log"));
        EXPECT_FALSE(s.has("canary"));
    }
}

// Control bytes can reach a message through the COMSPEC path or the drawing name. Each must appear
// as a backslash, x and two hex digits, so that ESC becomes \x1b in the text. The byte 9B is a
// control on its own, and C2 9B is the same control in UTF-8, shown as \xc2\x9b.
TEST(Kesback, MessagesShowControlBytesAsEscapes) {
    struct Case {
        std::string drawing;
        std::string comspec;  // a file of the scratch folder, "recorder", or empty for none
        std::string shown;    // on standard error
    };
    const Case cases[] = {
        {"DRAW1", "N\x1b]0;x\a", "/N\\x1b]0;x\\x07: No such file or directory\n"},
        {"DRAW1", "AB\x1b[31mRED", "/AB\\x1b[31mRED: No such file or directory\n"},
        {"DRAW1", "C\x9b[31m", "/C\\x9b[31m: No such file or directory\n"},
        {"DRAW1", "U\xc2\x9b[31m", "/U\\xc2\\x9b[31m: No such file or directory\n"},
        {"AB\x1b[31mRED", "recorder", "kesback: the drawing name holds a character"},
        {"AB\x1b[31mRED", "", "kesback: kespass: No such file or directory\n"},
        {"U\xc2\x9b[31m", "", "kesback: back: No such file or directory\n"},
    };
    // The escaped text is the same in both locales. The kind beside each name tells first_control
    // how to read the bytes, so the two must agree.
    const std::pair<const char*, platform::Charset::Kind> locales[] = {
        {"C.UTF-8", platform::Charset::Kind::kUtf8}, {"C", platform::Charset::Kind::kAscii}};
    for (auto [locale, kind] : locales) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.drawing + " " + c.comspec);
            Scratch s;
            std::optional<std::string> comspec;
            if (c.comspec == "recorder") {
                comspec = s.recorder("exit 0", "exit 0");
            } else if (!c.comspec.empty()) {
                comspec = s.path(c.comspec).string();
            }
            Result r = s.run({{c.drawing}, comspec, false, locale});
            // 127 is for back not found on PATH. A refused name and an interpreter that cannot
            // start both give 255.
            EXPECT_EQ(r.status, c.comspec == "" ? 127 : 255);
            EXPECT_EQ(r.out, kBanner);
            EXPECT_EQ(support::first_control(r.err, kind), std::string::npos) << r.err;
            // Only a part is searched for, as the full message also holds the path of the scratch
            // folder, which differs between runs.
            EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
            EXPECT_FALSE(s.has("log"));
        }
    }
    // The locale's other characters are kept.
    Scratch s;
    // The option n leaves only the start of back to fail. C3 A9 is a printable letter in UTF-8, so
    // it must not be escaped.
    Result r = s.run({{"DRAW1", "n"}, s.path("caf\xc3\xa9").string(), false, "C.UTF-8"});
    EXPECT_NE(r.err.find("/caf\xc3\xa9: No such file or directory\n"), std::string::npos) << r.err;
}

TEST(Kesback, WithoutADrawingNameNothingRuns) {
    // An empty name counts as no name, even when an option follows it. The banner is still
    // printed, and then one usage line goes to standard error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{""},
          std::vector<std::string>{"", "c"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        Scratch s;
        Result r = s.run({args, s.recorder("exit 0", "exit 0")});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.out, kBanner);
        EXPECT_TRUE(r.err.starts_with("usage: kesback ")) << r.err;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
        EXPECT_FALSE(s.has("log"));
    }
}

TEST(Kesback, LongNamesAreComposedWhole) {
    // The command text for this name has 4010 characters: "back " is 5, the name 4000 and "  C S"
    // 5. A buffer of fixed size below that would cut it.
    std::string plain(4000, 'A');
    Scratch s;
    Result r = s.run({{plain, "cs"}, s.recorder("exit 0", "exit 0")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(s.log(), (std::vector<std::string>{"[/c][back " + plain + "  C S]"}));

    std::string quoted;
    // This makes a name of 5000 characters, with a quote, a space and a dollar sign in each group
    // of five, to check that length and special characters together still leave it one unchanged
    // argument.
    for (int i = 0; i < 1000; ++i) quoted += "'a b$";
    Scratch sh;
    sh.stand_in("kespass", "");
    sh.stand_in("back", "");
    r = sh.run({{quoted}, std::nullopt});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(sh.log(),
              (std::vector<std::string>{"kespass[" + quoted + "][H]", "back[" + quoted + "]"}));
}

}  // namespace
}  // namespace kesback
