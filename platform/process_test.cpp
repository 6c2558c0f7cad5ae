/*
 * Runs real shell scripts, most of them from a temporary folder, and compares exit codes, start
 * errors and the files the scripts leave behind with what the process functions promise. Scripts
 * append to their log, so a test with several runs either reads them all at once or deletes the
 * log in between. Where an environment variable matters, an EnvVar object changes it for the whole
 * process until its scope ends, so no other thread may use the environment meanwhile.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into old_ before set runs, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~EnvVar() { set(old_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    // Empty when the variable was unset at first, so that the destructor unsets it again rather
    // than leaving an empty value.
    std::optional<std::string> old_;
};

// A temporary folder for the scripts the tests start and the files they write.
class ScratchDir {
public:
    // An empty name gives the folder itself with a trailing slash, which is how tests put it on
    // PATH.
    std::string path(const char* name) const { return (folder_.path() / name).string(); }
    std::string read(const char* name) const { return support::read_file(path(name)); }
    std::string write(const char* name, const std::string& text, fs::perms perms) const {
        std::string file = path(name);
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before the mode changes and before anything executes the file.
        std::ofstream(file) << text;
        fs::permissions(file, perms);
        return file;
    }
    std::string script(const char* name, const std::string& body) const {
        return write(name, "#!/bin/sh\n" + body, fs::perms::owner_all);
    }

private:
    support::TempFolder folder_{"process_test"};
};

// Logs its parent's process id, then each of its words in brackets, one line per run.
std::string logging(const std::string& log) {
    // Uses only what shells commonly build in (printf, echo, for), since some tests set PATH to
    // scratch folders alone. The log's path goes in unquoted, so it must hold no blanks or shell
    // characters.
    return "printf '%s' \"$PPID\" >> " + log + "; for a in \"$@\"; do printf '[%s]' \"$a\" >> " +
           log + "; done; echo >> " + log + "\n";
}

// The log line expected from one run: with process id 42 and the words "a" and "b c" it is 42[a][b
// c]. The id matches only if no other process stands between the test and the script.
std::string bracketed(const std::vector<std::string>& words) {
    std::string text = std::to_string(getpid());
    for (const std::string& w : words) text += "[" + w + "]";
    return text + "\n";
}

TEST(CommandInterpreter, IsComspecWhenSetAndNotEmpty) {
    const std::optional<std::string> values[] = {std::nullopt, "", "/opt/kestra/command"};
    for (const std::optional<std::string>& value : values) {
        SCOPED_TRACE(value.value_or("(unset)"));
        EnvVar comspec("COMSPEC", value);
        EXPECT_EQ(command_interpreter(), value && !value->empty() ? value : std::nullopt);
    }
}

TEST(ThroughInterpreter, SlashCTextEndTrimmedAndEnvironment) {
    ScratchDir d;
    std::string recorder =
        d.script("recorder", "for a in \"$@\" \"$KES_PROBE\"; do printf '[%s]' \"$a\"; done >> " +
                                 d.path("log") + "; echo >> " + d.path("log") + "; exit 3\n");
    EnvVar probe("KES_PROBE", "passed on");
    EXPECT_EQ(run_through_interpreter(recorder, "back DRAW1 ").code, 3);
    EXPECT_EQ(run_through_interpreter(recorder, "  back  DRAW1  C S   ").code, 3);
    // Trimming blanks alone leaves an empty text, which must still arrive as a word of its own.
    EXPECT_EQ(run_through_interpreter(recorder, "   ").code, 3);
    EXPECT_EQ(d.read("log"),
              "[/c][back DRAW1][passed on]\n"
              "[/c][  back  DRAW1  C S][passed on]\n"
              "[/c][][passed on]\n");
}

TEST(ThroughInterpreter, MinusOneAndReasonWhenItCannotStart) {
    ScratchDir d;
    std::ofstream(d.path("plain")) << "#!/bin/sh\n";  // not executable
    struct Case {
        std::string comspec;
        int error;
    };
    const Case cases[] = {
        {d.path("missing"), ENOENT}, {d.path("plain"), EACCES}, {d.path(""), EACCES},  // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comspec);
        ProgramResult r = run_through_interpreter(c.comspec, "x");
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.start_error, c.error);
    }
}

// Runs a program that logs as logging() does, with the words, and checks that it ended with code,
// that this process is its parent, that every word reached it as it stands, and that no shell
// acted on one (a "canary" file would show it).
void expect_words_reach(ScratchDir& d, const std::string& program,
                        const std::vector<std::string>& words, int code) {
    std::vector<std::string> args = {program};
    args.insert(args.end(), words.begin(), words.end());
    ProgramResult r = run_program(args);
    EXPECT_EQ(r.code, code);
    EXPECT_EQ(r.start_error, 0);
    EXPECT_EQ(d.read("log"), bracketed(words));
    // The script appends, so a log left here would spoil the next case's comparison.
    fs::remove(d.path("log"));
    EXPECT_FALSE(fs::exists(d.path("canary")));
}

TEST(RunProgram, GivesEachWordAsItStandsAndIsTheParent) {
    ScratchDir d;
    d.script("recorder", logging(d.path("log")));
    // PATH holds the scratch folder alone, so the bare name "recorder" can only be found there.
    EnvVar path("PATH", d.path(""));
    const std::vector<std::string> cases[] = {
        {"DRAW1", "H"},
        {},
        {"two words", " lead and trail "},
        {"it's", "say \"hi\"", "''"},
        {"$(touch canary)", "`touch canary`", "a;touch canary", "a|b&c>canary"},
        {"*", "?", "[a]*", "~", "{a,b}", "$HOME"},
        {"C:\\KES\\DRAW1", "\\", "a\\'b"},
        {"line\nbreak", "tab\there", "Zeichnung\xc3\xa4", ""},
    };
    for (const std::vector<std::string>& words : cases) {
        SCOPED_TRACE(testing::PrintToString(words));
        expect_words_reach(d, "recorder", words, 0);
    }
}

TEST(RunProgram, ExitCodeOrSignal) {
    struct Case {
        const char* command;
        int result;
    };
    // $$ is the started shell itself, so the signal ends the very process being waited for:
    // SIGTERM, 15, gives 143 and SIGKILL, 9, gives 137.
    const Case cases[] = {
        {"exit 0", 0},
        {"exit 7", 7},
        {"kill -TERM $$", 128 + SIGTERM},
        {"kill -KILL $$", 128 + SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string args[] = {"sh", "-c", c.command};
        ProgramResult r = run_program(args);
        EXPECT_EQ(r.code, c.result);
        EXPECT_EQ(r.start_error, 0);
    }
}

TEST(RunProgram, NotFoundIs127AndCannotExecuteIs126) {
    ScratchDir d;
    d.write("plain", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(d.path("folder"));
    // Executable and ending with 0, so its case below fails only because of the long word.
    d.script("recorder", "exit 0\n");
    EnvVar path("PATH", d.path(""));
    struct Case {
        std::vector<std::string> args;
        int code;
        int error;
    };
    const Case cases[] = {
        {{"missing"}, 127, ENOENT},
        {{d.path("missing")}, 127, ENOENT},
        {{"plain"}, 126, EACCES},
        {{"folder"}, 126, EACCES},
        {{"recorder", std::string(200'000, 'x')}, 126, E2BIG},  // longer than one word may be
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ProgramResult r = run_program(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.start_error, c.error);
    }
}

TEST(RunProgram, FileWithoutHashBangRunsInShellWithSameWords) {
    ScratchDir d;
    fs::create_directory(d.path("first"));
    fs::create_directory(d.path("second"));
    // The search passes a file that cannot be executed, as execvp does.
    d.write("first/bare", "exit 9\n", fs::perms::owner_read | fs::perms::owner_write);
    std::string bare =
        d.write("second/bare", logging(d.path("log")) + "exit 4\n", fs::perms::owner_all);
    EnvVar path("PATH", d.path("first") + ":" + d.path("second"));
    const std::vector<std::string> words = {"two words", "$(touch canary)", "*", "it's"};
    // The bare name makes found_in_path search PATH, while the full path holds a slash and is used
    // unchanged. Exit code 4 rather than 9 shows that second/bare ran.
    for (const std::string& program : {std::string("bare"), bare}) {
        SCOPED_TRACE(program);
        expect_words_reach(d, program, words, 4);
    }
}

TEST(ProgramAndInterpreter, ReturnOnlyOnceTheProgramHasEnded) {
    ScratchDir d;
    // The file appears only after the sleep, so reading it straight after the call fails unless
    // the call waited.
    std::string slow = d.script("slow", "sleep 0.1; echo ended > " + d.path("ended") + "\n");
    const std::string args[] = {slow};
    EXPECT_EQ(run_program(args).code, 0);
    EXPECT_EQ(d.read("ended"), "ended\n");
    // Otherwise the first run's file would satisfy the second check even if the interpreter call
    // did not wait.
    fs::remove(d.path("ended"));
    EXPECT_EQ(run_through_interpreter(slow, "x").code, 0);
    EXPECT_EQ(d.read("ended"), "ended\n");
}

}  // namespace
}  // namespace platform
