// Starting programs on Windows: through cmd.exe and a recording interpreter, and directly,
// with a recorder that logs the command line it was given and the words its C runtime reads.
#include "platform/process.h"

#include <windows.h>
// After windows.h, which it needs.
#include <gtest/gtest.h>
#include <shellapi.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/command_line_quoting.h"
#include "platform/windows/wide_text.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows_folders.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // A length of 0 comes back both for a variable that is not there and for an empty one, so the
    // last error has to tell them apart. An unset variable leaves old_ without a value, and an
    // empty one keeps an empty string, so each is put back as it was. 32768 characters hold the
    // longest value that Windows allows.
    EnvVar(const wchar_t* name, std::optional<std::wstring> value) : name_(name) {
        wchar_t old[32768];
        DWORD length = GetEnvironmentVariableW(name, old, 32768);
        if (length > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND)
            old_ = std::wstring(old, length);
        set(value);
    }
    ~EnvVar() { set(old_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // No value passes a null pointer, which removes the variable, while an empty string is handed
    // on as an empty value.
    void set(const std::optional<std::wstring>& value) {
        SetEnvironmentVariableW(name_, value ? value->c_str() : nullptr);
    }
    // The pointer is kept and the name is not copied, so it must outlive the object; the tests
    // pass literals.
    const wchar_t* name_;
    std::optional<std::wstring> old_;
};

// A scratch folder that the recorder logs into, with a copy of the recorder as kesrec.exe.
class Scratch {
public:
    // Both members are ready before this body runs, so the folder exists when the recorder is
    // copied into it.
    Scratch() {
        fs::copy_file(support::own_folder() / "command_line_recorder.exe", path("kesrec.exe"));
    }
    std::string path(const char* name) const { return (folder_.path() / name).string(); }
    std::string read(const char* name) const { return support::read_file(path(name)); }
    void write(const char* name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // The recorder's two records per run.
    std::vector<std::string> log() const {
        // Records are split at NUL and not at line ends, because a word under test may itself hold
        // a line break.
        std::vector<std::string> lines;
        std::string text = read("log");
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\0', at);
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        // Runs append to the same log, so removing it lets the next call return only the runs made
        // after this one. The tests that loop over cases count on that.
        fs::remove(path("log"));
        return lines;
    }

private:
    support::TempFolder folder_{"process_test"};
    // Declared after folder_, since its value is built from the folder's path. It is also
    // destroyed first, so the variable is put back before the folder object goes.
    EnvVar log_{L"KES_LOG", fs::path(path("log")).wstring()};
};

// Writes the words as the recorder's second record has them: {"DRAW1", "H"} gives [DRAW1][H], an
// empty word gives [], and no words give an empty string.
std::string bracketed(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += "[" + w + "]";
    return text;
}

TEST(CommandInterpreter, IsComspecWhenSetAndNotEmpty) {
    // Unset and empty must both come out as no interpreter; only the third value is returned.
    const std::optional<std::wstring> values[] = {std::nullopt, L"", L"C:\\KES\\COMMAND.COM"};
    for (const std::optional<std::wstring>& value : values) {
        EnvVar comspec(L"COMSPEC", value);
        std::optional<std::string> expected;
        if (value && !value->empty()) expected = "C:\\KES\\COMMAND.COM";
        EXPECT_EQ(command_interpreter(), expected);
    }
}

TEST(ThroughInterpreter, SlashCAndTheTextLessItsTrailingBlanks) {
    Scratch s;
    const std::string recorder = s.path("kesrec.exe");
    EnvVar code(L"KES_EXIT", L"3");
    // The log itself shows that the environment was passed on: KES_LOG names it.
    EXPECT_EQ(run_through_interpreter(recorder, "back DRAW1 ").code, 3);
    // Only the blanks at the end go: the two in front stay and follow the one after /c, which
    // makes three in the expected record. A text of nothing but blanks leaves "/c " with its own
    // blank.
    EXPECT_EQ(run_through_interpreter(recorder, "  back  DRAW1  C S   ").code, 3);
    EXPECT_EQ(run_through_interpreter(recorder, "   ").code, 3);
    EXPECT_EQ(s.log(),
              (std::vector<std::string>{recorder + " /c back DRAW1", "[/c][back][DRAW1]",
                                        recorder + " /c   back  DRAW1  C S",
                                        "[/c][back][DRAW1][C][S]", recorder + " /c ", "[/c]"}));
}

TEST(ThroughInterpreter, CmdGivesTheBatchFileStatusOr9009) {
    Scratch s;
    s.write("seven.bat", "@exit /b 7\r\n");
    EXPECT_EQ(
        run_through_interpreter(support::system_cmd().string(), s.path("seven.bat") + " DRAW1 ")
            .code,
        7);
    // cmd's own status for a program that it does not find.
    EXPECT_EQ(
        run_through_interpreter(support::system_cmd().string(), "kes_no_such_program DRAW1").code,
        9009);
}

TEST(ThroughInterpreter, MinusOneAndReasonWhenItCannotStart) {
    Scratch s;
    // The file exists but holds batch text instead of a program image, so it fails otherwise than
    // a missing file does.
    s.write("plain.exe", "@exit /b 0\r\n");
    // A folder is left out: Windows refuses it with ERROR_ACCESS_DENIED, wine 8 with
    // ERROR_INVALID_HANDLE.
    struct Case {
        std::string comspec;
        int error;
    };
    const Case cases[] = {
        {s.path("missing.exe"), ENOENT},
        {s.path("plain.exe"), ENOEXEC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comspec);
        ProgramResult r = run_through_interpreter(c.comspec, "x");
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.start_error, c.error);
    }
}

// Words that only the quoting brings through whole.
std::vector<std::vector<std::string>> hard_words() {
    return {
        {"DRAW1", "H"},
        {},
        {"two words", " lead and trail ", ""},
        {"say \"hi\"", "\"", "\\\"", "a\\\\\"b"},
        {"C:\\KES\\DRAW1", "C:\\KES DIR\\", "\\", "\\\\", "end\\\\"},
        {"a&b|c<d>e^f", "%PATH%", "!x!", "(a)", "a,b;c=d"},
        {"tab\there", "line\nbreak", "*", "?"},
    };
}

TEST(QuotingRoundTrip, CommandLineToArgvWGivesEachWordBack) {
    for (const std::vector<std::string>& words : hard_words()) {
        SCOPED_TRACE(testing::PrintToString(words));
        std::vector<std::wstring> line_words = {L"C:\\Program Files\\KES\\back.exe"};
        // Widening byte by byte is right only because hard_words holds nothing beyond ASCII.
        for (const std::string& w : words) line_words.push_back(std::wstring(w.begin(), w.end()));
        std::wstring line = command_line_of(line_words);
        int count = 0;
        LPWSTR* read = CommandLineToArgvW(line.c_str(), &count);
        ASSERT_NE(read, nullptr);
        std::vector<std::wstring> back(read, read + count);
        // The array and its strings are one block, so the words are copied into back before it is
        // freed.
        LocalFree(read);
        EXPECT_EQ(back, line_words);
    }
}

TEST(RunProgram, GivesEachWordAsItStandsToTheCRuntime) {
    Scratch s;
    // With the scratch folder as the whole search path, the bare name kesrec can only find the
    // copy there.
    EnvVar path(L"PATH", fs::path(s.path("")).wstring());
    std::vector<std::vector<std::string>> cases = hard_words();
    // A word beyond ASCII, where the character set has it.
    NarrowText accented = from_wide(L"Zeichnung\u00e4", Charset::from_locale());
    if (accented.whole) cases.push_back({accented.text});
    for (const std::vector<std::string>& words : cases) {
        SCOPED_TRACE(testing::PrintToString(words));
        std::vector<std::string> args = {"kesrec"};
        args.insert(args.end(), words.begin(), words.end());
        ProgramResult r = run_program(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.start_error, 0);
        std::vector<std::string> log = s.log();
        ASSERT_EQ(log.size(), 2u);
        std::string expected = bracketed(words);
        // The recorder logs its words in UTF-8, where U+00E4 is the bytes C3 A4, whatever
        // character set the argument was passed in.
        if (words.size() == 1 && words[0] == accented.text) expected = "[Zeichnung\xc3\xa4]";
        EXPECT_EQ(log[1], expected);
    }
}

TEST(RunProgram, ExitCodeWhole) {
    Scratch s;
    const std::string args[] = {s.path("kesrec.exe")};
    // Codes above 255 show that nothing is cut to a byte: 256 would turn into 0 and 9009 into 49.
    // 0xC0000005 does not fit a positive int and is expected as the negative number with the same
    // bits.
    for (unsigned long code : {0ul, 7ul, 256ul, 9009ul, 0xC0000005ul}) {
        SCOPED_TRACE(code);
        EnvVar exit(L"KES_EXIT", std::to_wstring(code));
        ProgramResult r = run_program(args);
        EXPECT_EQ(r.code, static_cast<int>(code));
        EXPECT_EQ(r.start_error, 0);
    }
}

TEST(RunProgram, FoundAsCmdFindsItElse127Or126) {
    Scratch s;
    fs::create_directory(s.path("first"));
    fs::create_directory(s.path("first/kesrec"));  // a folder is passed by
    s.write("first/plain.exe", "not a program");
    // The second entry stands in quotes, which the search must take off before it uses the folder.
    // The first entry holds only a folder named kesrec and a false plain.exe, so kesrec has to be
    // found in the second.
    EnvVar path(L"PATH", fs::path(s.path("first")).wstring() + L";\"" +
                             fs::path(s.path("")).wstring() + L"\"");
    EnvVar pathext(L"PATHEXT", L".COM;.EXE");
    struct Case {
        std::vector<std::string> args;
        int code;
        int error;
    };
    // 127 stands for a program that was not found and 126 for one that was found but could not be
    // started. The names come with and without their extension, in another case and with a full
    // path.
    const Case cases[] = {
        {{"kesrec", "x"}, 0, 0},
        {{"KESREC.EXE", "x"}, 0, 0},
        {{s.path("kesrec"), "x"}, 0, 0},
        {{"missing"}, 127, ENOENT},
        {{s.path("missing.exe")}, 127, ENOENT},
        {{"plain"}, 126, ENOEXEC},
        {{"kesrec", std::string(40'000, 'x')}, 126, E2BIG},  // longer than a command line may be
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ProgramResult r = run_program(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.start_error, c.error);
    }
}

TEST(RunProgram, BatchFileRunsThroughCmdWithoutItActingOnAWord) {
    Scratch s;
    // The redirection stands before echo, so no blank from it ends up in the text. %* writes the
    // arguments with their quotes as cmd received them, which lets the test see the quoting
    // itself.
    s.write("rec.bat", "@>>\"" + s.path("batch") + "\" echo [%*]\r\n@exit /b 4\r\n");
    const std::string words[] = {s.path("rec.bat"), "two words", "a&echo canary>canary", "x", ""};
    ProgramResult r = run_program(words);
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(r.start_error, 0);
    EXPECT_EQ(s.read("batch"), "[\"two words\" \"a&echo canary>canary\" x \"\"]\r\n");
    EXPECT_FALSE(fs::exists(s.path("canary")));
    // Quotes do not shield these from cmd: a percent sign is still expanded, a quote ends the
    // quoting and a line break ends the command. Such a word must be refused with EINVAL, not
    // passed on altered.
    for (const char* word : {"100%", "say \"hi\"", "line\nbreak"}) {
        SCOPED_TRACE(word);
        const std::string refused[] = {s.path("rec.bat"), word};
        r = run_program(refused);
        EXPECT_EQ(r.code, 126);
        EXPECT_EQ(r.start_error, EINVAL);
    }
}

}  // namespace
}  // namespace platform
