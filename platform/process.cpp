#include "platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// Waits for a started program to end; 128 plus the signal's number when a signal ended it.
ProgramResult wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return {};  // started, but its end cannot be known
    }
    if (WIFSIGNALED(status)) return {128 + WTERMSIG(status)};
    return {WEXITSTATUS(status)};
}

// The argument vector exec wants; the texts are only read.
std::vector<char*> argv_of(std::span<const std::string> words) {
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The file that a PATH search for `name` reaches, searched as execvp does: the first executable
// regular file, an empty entry meaning the current folder, /bin:/usr/bin when PATH is not set.
std::string found_in_path(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/bin:/usr/bin";
    while (true) {
        std::string_view dir = rest.substr(0, rest.find(':'));
        std::string file = dir.empty() ? name : std::string(dir) + "/" + name;
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(file.c_str(), X_OK) == 0) {
            return file;
        }
        if (dir.size() == rest.size()) return name;
        rest.remove_prefix(dir.size() + 1);
    }
}

}  // namespace

std::optional<std::string> command_interpreter() {
    const char* value = std::getenv("COMSPEC");
    if (value == nullptr || value[0] == '\0') return std::nullopt;
    return value;
}

ProgramResult run_through_interpreter(const std::string& interpreter, std::string_view command) {
    std::string text(command.substr(0, command.find_last_not_of(' ') + 1));
    const std::string words[] = {interpreter, "/c", text};
    std::vector<char*> argv = argv_of(words);

    // posix_spawn reports a program that cannot be executed, a too long command line and a
    // shortage of memory alike through its result.
    pid_t pid = 0;
    if (int failed =
            posix_spawn(&pid, interpreter.c_str(), nullptr, nullptr, argv.data(), environ)) {
        return {-1, failed};
    }
    return wait_for(pid);
}

ProgramResult run_program(std::span<const std::string> args) {
    std::vector<char*> argv = argv_of(args);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failed == ENOEXEC) {
        // glibc's posix_spawnp leaves this to its caller, where execvp hands the file to the
        // shell; scripts without "#!" run as they did under /bin/sh -c.
        std::vector<std::string> shell = {"/bin/sh", found_in_path(args[0])};
        shell.insert(shell.end(), args.begin() + 1, args.end());
        std::vector<char*> shell_argv = argv_of(shell);
        if (posix_spawn(&pid, shell_argv[0], nullptr, nullptr, shell_argv.data(), environ) == 0) {
            failed = 0;
        }
    }
    if (failed != 0) return {failed == ENOENT || failed == ENOTDIR ? 127 : 126, failed};
    return wait_for(pid);
}

}  // namespace platform
