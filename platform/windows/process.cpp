// Starting other programs on Windows: through the interpreter COMSPEC names (cmd.exe), given
// "/c" and the command line as COMMAND.COM was, or directly, found as cmd finds a program.
#include "platform/process.h"

#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <vector>

#include "platform/charset.h"
#include "platform/command_line_quoting.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/win32.h"

namespace platform {
namespace {

// CreateProcessW takes a command line of at most 32767 characters, its terminator included.
constexpr std::size_t kLongestCommandLine = 32766;

// This program's standard handles as inheritable copies, for a program it starts: the system
// passes on only inheritable handles, and this program's own need not be.
class InheritedHandles {
public:
    InheritedHandles() {
        const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
        HANDLE self = GetCurrentProcess();
        for (int i = 0; i < 3; ++i) {
            HANDLE own = GetStdHandle(which[i]);
            handles_[i] = own;
            if (own != nullptr && own != INVALID_HANDLE_VALUE &&
                DuplicateHandle(self, own, self, &handles_[i], 0, TRUE, DUPLICATE_SAME_ACCESS)) {
                copied_[i] = true;
            }
        }
    }
    ~InheritedHandles() {
        for (int i = 0; i < 3; ++i) {
            if (copied_[i]) CloseHandle(handles_[i]);
        }
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;

    void give_to(STARTUPINFOW& startup) const {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = handles_[0];
        startup.hStdOutput = handles_[1];
        startup.hStdError = handles_[2];
    }

private:
    HANDLE handles_[3] = {};
    bool copied_[3] = {};
};

// Starts the program with the command line, with this program's environment and standard
// handles, and waits for it to end. When it cannot be started: not_started and the reason.
ProgramResult start_and_wait(const std::wstring& program, std::wstring line, int not_started) {
    if (line.size() > kLongestCommandLine) return {not_started, E2BIG};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    InheritedHandles handles;
    handles.give_to(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return {not_started, win32::errno_of(GetLastError())};
    }
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 0;
    BOOL known = GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);
    if (!known) return {};  // started, but its end cannot be known
    return {static_cast<int>(code)};
}

bool is_file(const std::wstring& name) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ends_with_ignoring_case(std::wstring_view text, std::wstring_view end) {
    return text.size() >= end.size() &&
           _wcsicmp(std::wstring(text.substr(text.size() - end.size())).c_str(),
                    std::wstring(end).c_str()) == 0;
}

std::wstring environment(const wchar_t* name) {
    DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

// The entries of a list such as PATH or PATHEXT, each without the quotes PATH may hold.
std::vector<std::wstring> entries_of(const std::wstring& list) {
    std::vector<std::wstring> entries;
    std::size_t at = 0;
    while (at <= list.size()) {
        std::size_t end = list.find(L';', at);
        if (end == std::wstring::npos) end = list.size();
        std::wstring entry;
        for (wchar_t c : std::wstring_view(list).substr(at, end - at)) {
            if (c != L'"') entry += c;
        }
        if (!entry.empty()) entries.push_back(entry);
        at = end + 1;
    }
    return entries;
}

// The file a name stands for as cmd looks for it: a name with a folder in that folder, any other
// in the current folder and then in each folder of PATH; as it stands when it has an extension,
// else with each extension of PATHEXT in turn.
std::optional<std::wstring> found_program(const std::wstring& name) {
    std::wstring pathext = environment(L"PATHEXT");
    std::vector<std::wstring> extensions =
        entries_of(pathext.empty() ? L".COM;.EXE;.BAT;.CMD" : pathext);
    std::size_t base = name.find_last_of(L"\\/:");
    bool has_extension =
        name.find(L'.', base == std::wstring::npos ? 0 : base) != std::wstring::npos;
    auto in = [&](const std::wstring& file) -> std::optional<std::wstring> {
        if (has_extension && is_file(file)) return file;
        for (const std::wstring& extension : extensions) {
            if (is_file(file + extension)) return file + extension;
        }
        return std::nullopt;
    };
    if (base != std::wstring::npos) return in(name);
    if (std::optional<std::wstring> here = in(name)) return here;
    for (std::wstring folder : entries_of(environment(L"PATH"))) {
        if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
        if (std::optional<std::wstring> found = in(folder + name)) return found;
    }
    return std::nullopt;
}

// A batch file, which Windows runs only through cmd, with cmd's own reading of its line.
bool is_batch_file(const std::wstring& file) {
    return ends_with_ignoring_case(file, L".bat") || ends_with_ignoring_case(file, L".cmd");
}

// The line cmd runs a batch file by: each word in quotes where it holds a character that cmd acts
// on outside quotes; nothing when a word holds one that it acts on within them.
std::optional<std::wstring> batch_line(const std::wstring& file,
                                       std::span<const std::wstring> words) {
    std::wstring line = L"\"" + file + L"\"";
    for (const std::wstring& word : words.subspan(1)) {
        for (wchar_t c : word) {
            if (c < 0x20 || c == L'"' || c == L'%') return std::nullopt;
        }
        bool plain = !word.empty() && word.find_first_of(L" \t&|<>^(),;=!") == std::wstring::npos;
        line += plain ? L" " + word : L" \"" + word + L"\"";
    }
    return line;
}

}  // namespace

std::optional<std::string> command_interpreter() {
    std::wstring value = environment(L"COMSPEC");
    if (value.empty()) return std::nullopt;
    return from_wide(value, Charset::from_locale()).text;
}

ProgramResult run_through_interpreter(const std::string& interpreter, std::string_view command) {
    const Charset charset = Charset::from_locale();
    std::string text(command.substr(0, command.find_last_not_of(' ') + 1));
    std::wstring program = to_wide(interpreter, charset);
    return start_and_wait(program, quoted_program_name(program) + L" /c " + to_wide(text, charset),
                          -1);
}

ProgramResult run_program(std::span<const std::string> args) {
    const Charset charset = Charset::from_locale();
    std::vector<std::wstring> words;
    for (const std::string& arg : args) words.push_back(to_wide(arg, charset));
    std::optional<std::wstring> file = found_program(words[0]);
    if (!file) return {127, ENOENT};
    if (!is_batch_file(*file)) return start_and_wait(*file, command_line_of(words), 126);

    // Through the system's own cmd: without its AutoRun commands (/d), and with "!" plain (/v:off);
    // /s takes the quotes around the line off and nothing else.
    std::optional<std::wstring> line = batch_line(*file, words);
    if (!line) return {126, EINVAL};
    wchar_t system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    std::wstring cmd = std::wstring(system, length) + L"\\cmd.exe";
    return start_and_wait(cmd, quoted_program_name(cmd) + L" /d /v:off /s /c \"" + *line + L"\"",
                          126);
}

}  // namespace platform
