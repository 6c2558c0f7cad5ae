// The real kesback.exe, started with CreateProcessW in a scratch folder that holds stand-in
// kespass.bat and back.bat, which log the words cmd gives them and end with a status: through
// cmd.exe named by COMSPEC, and directly when COMSPEC is not set.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/seen_texts.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows_folders.h"

namespace {

namespace fs = std::filesystem;

// What kesback writes first, with the line ends of a Windows text file.
const std::string kBanner = [] {
    std::string text;
    for (char c : std::string_view(seen::kKesbackBanner))
        text += c == '\n' ? "\r\n" : std::string(1, c);
    return text;
}();

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// This program's environment without COMSPEC, with comspec in its place when there is one, and
// the file that the recorder logs to.
std::wstring environment_with(const std::optional<std::wstring>& comspec, const fs::path& log) {
    std::wstring block;
    wchar_t* all = GetEnvironmentStringsW();
    for (const wchar_t* entry = all; *entry != L'\0'; entry += wcslen(entry) + 1) {
        if (_wcsnicmp(entry, L"COMSPEC=", 8) != 0) block += std::wstring(entry) + L'\0';
    }
    FreeEnvironmentStringsW(all);
    if (comspec) block += L"COMSPEC=" + *comspec + L'\0';
    block += L"KES_LOG=" + log.wstring() + L'\0';
    return block + L'\0';
}

struct Result {
    DWORD status = 0;
    std::string out;
    std::string err;
};

// A scratch folder with the stand-ins, in which kesback runs.
class Scratch {
public:
    // A stand-in that logs its name and what cmd gives it, then ends with the status.
    void stand_in(const char* program, int status) const {
        std::ofstream(folder_.path() / (std::string(program) + ".bat"), std::ios::binary)
            << "@>>log echo " << program << " [%*]\r\n@exit /b " << status << "\r\n";
    }
    void remove(const char* program) const {
        fs::remove(folder_.path() / (std::string(program) + ".bat"));
    }
    // The recorder of the process tests as the program, which logs the words it reads from its
    // command line, in UTF-8, to "recorded".
    void recorder_as(const char* program) const {
        fs::copy_file(support::own_folder() / RECORDER_FROM_HERE,
                      folder_.path() / (std::string(program) + ".exe"));
    }
    std::string recorded() const { return support::read_file(folder_.path() / "recorded"); }
    bool has(const char* name) const { return fs::exists(folder_.path() / name); }
    std::vector<std::string> log() const {
        return lines_of(support::read_file(folder_.path() / "log"));
    }

    Result run(const std::vector<std::wstring>& args, std::optional<std::wstring> comspec) const {
        std::wstring line = L"kesback.exe";
        for (const std::wstring& a : args) line += L" " + a;
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        auto file = [&](const char* name) {
            return CreateFileW((folder_.path() / name).wstring().c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ, &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        };
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = file("stdout");
        startup.hStdError = file("stderr");
        std::wstring environment = environment_with(comspec, folder_.path() / "recorded");
        std::wstring kesback = (support::own_folder() / KESBACK_FROM_HERE).wstring();
        std::wstring folder = folder_.path().wstring();
        PROCESS_INFORMATION started{};
        Result r;
        if (CreateProcessW(kesback.c_str(), line.data(), nullptr, nullptr, TRUE,
                           CREATE_UNICODE_ENVIRONMENT, environment.data(), folder.c_str(), &startup,
                           &started)) {
            WaitForSingleObject(started.hProcess, INFINITE);
            GetExitCodeProcess(started.hProcess, &r.status);
            CloseHandle(started.hThread);
            CloseHandle(started.hProcess);
        } else {
            ADD_FAILURE() << "kesback.exe did not start: " << GetLastError();
        }
        CloseHandle(startup.hStdOutput);
        CloseHandle(startup.hStdError);
        r.out = support::read_file(folder_.path() / "stdout");
        r.err = support::read_file(folder_.path() / "stderr");
        return r;
    }

private:
    support::TempFolder folder_{"kesback_test"};
};

TEST(KesbackWindows, OptionWordsChooseTheCommandsThroughCmd) {
    struct Case {
        std::vector<std::wstring> args;
        std::vector<std::string> log;  // what the stand-ins were given, in order
    };
    const Case cases[] = {
        {{L"DRAW1"}, {"kespass [DRAW1 H]", "back [DRAW1]"}},
        {{L"DRAW1", L"c"}, {"kespass [DRAW1 H]", "back [DRAW1  C]"}},
        {{L"DRAW1", L"N"}, {"back [DRAW1]"}},
        {{L"DRAW1", L"S"}, {"back [DRAW1  S]"}},
        {{L"DRAW1", L"cs"}, {"back [DRAW1  C S]"}},
        {{L"DRAW1", L"c", L"s"}, {"back [DRAW1  C S]"}},
        {{L"DRAW1", L"/X"}, {"kespass [DRAW1 H]", "back [DRAW1]"}},
        {{L"draw1", L"c"}, {"kespass [draw1 H]", "back [draw1  C]"}},
        {{L"/N", L"DRAW1"}, {"kespass [/N H]", "back [/N]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.log));
        Scratch s;
        s.stand_in("kespass", 3);
        s.stand_in("back", 7);
        Result r = s.run(c.args, support::system_cmd().wstring());
        EXPECT_EQ(r.status, 7u);
        EXPECT_EQ(r.out, kBanner);
        EXPECT_EQ(s.log(), c.log);
    }
}

TEST(KesbackWindows, ExitStatusIsTheWholeCodeOfBack) {
    struct Case {
        const char* name;
        int kespass;  // its status, or -1 for no kespass.bat
        int back;     // the same for back
        DWORD status;
    };
    const Case cases[] = {
        {"success", 0, 0, 0},
        {"a failure of back is passed on", 0, 42, 42},
        {"the status of kespass is not looked at", 9, 0, 0},
        {"256 stays a failure", 0, 256, 256},
        {"cmd's status for a back it does not find", 0, -1, 9009},
        {"kespass not found: back still runs", -1, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        if (c.kespass >= 0) s.stand_in("kespass", c.kespass);
        if (c.back >= 0) s.stand_in("back", c.back);
        Result r = s.run({L"DRAW1"}, support::system_cmd().wstring());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.substr(0, kBanner.size()), kBanner);
    }
}

TEST(KesbackWindows, InterpreterNotStartedGivesReasonAnd255) {
    Scratch s;
    s.stand_in("kespass", 0);
    s.stand_in("back", 0);
    std::wstring missing = L"C:\\kes-no-such-folder\\cmd.exe";
    Result r = s.run({L"DRAW1", L"c"}, missing);
    EXPECT_EQ(r.status, 255u);
    EXPECT_EQ(r.out, kBanner);
    std::string line = "kesback: C:\\kes-no-such-folder\\cmd.exe: No such file or directory";
    EXPECT_EQ(lines_of(r.err), (std::vector<std::string>{line, line}));
    EXPECT_FALSE(s.has("log"));
}

TEST(KesbackWindows, CmdIsNotGivenNamesItWouldActOn) {
    for (const wchar_t* name : {L"a&echo canary>canary", L"a|b", L"a^b", L"%PATH%", L"a<b"}) {
        Scratch s;
        s.stand_in("kespass", 0);
        s.stand_in("back", 0);
        Result r = s.run({L"\"" + std::wstring(name) + L"\""}, support::system_cmd().wstring());
        EXPECT_EQ(r.status, 255u);
        EXPECT_EQ(r.out, kBanner);
        EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
        EXPECT_FALSE(s.has("log"));
        EXPECT_FALSE(s.has("canary"));
    }
}

TEST(KesbackWindows, WithoutComspecTheBatchFilesStartDirectly) {
    Scratch s;
    s.stand_in("kespass", 3);
    s.stand_in("back", 7);
    Result r = s.run({L"DRAW1", L"c"}, std::nullopt);
    EXPECT_EQ(r.status, 7u);
    EXPECT_EQ(r.out, kBanner);
    EXPECT_EQ(r.err, "");
    // Each word on its own: one blank between them.
    EXPECT_EQ(s.log(), (std::vector<std::string>{"kespass [DRAW1 H]", "back [DRAW1 C]"}));

    s.remove("back");
    r = s.run({L"DRAW1"}, std::nullopt);
    EXPECT_EQ(r.status, 127u);
    EXPECT_EQ(r.err, "kesback: back: No such file or directory\r\n");
}

TEST(KesbackWindows, NamesBeyondAsciiInTheCodePageArrive) {
    Scratch s;
    s.recorder_as("kespass");
    s.recorder_as("back");
    Result r = s.run({L"Zeichnung\u00e4", L"n"}, support::system_cmd().wstring());
    EXPECT_EQ(r.status, 0u);
    std::string recorded = s.recorded();
    EXPECT_NE(recorded.find(std::string("\0[Zeichnung\xc3\xa4]\0", 15)), std::string::npos)
        << recorded;
    // kesback reads its arguments in the character set of the console, or the OEM code page
    // without one (wine 8 gives its programs none); a character that it lacks is refused.
    r = s.run({L"5\u20ac"}, support::system_cmd().wstring());
    EXPECT_EQ(r.status, 255u);
    EXPECT_EQ(r.out, kBanner);
    EXPECT_TRUE(r.err.starts_with("kesback: the argument '5?' holds a character that code page "))
        << r.err;
    EXPECT_EQ(s.recorded(), recorded);
}

}  // namespace
