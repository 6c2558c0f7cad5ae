#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>

extern char** environ;

namespace platform {
namespace {

const char* comspec() {
    const char* value = std::getenv("COMSPEC");
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

Interpreter command_interpreter() {
    return comspec() != nullptr ? Interpreter::kComspec : Interpreter::kShell;
}

std::string interpreter_path() {
    const char* program = comspec();
    return program != nullptr ? program : "/bin/sh";
}

CommandResult run_command(std::string_view command) {
    std::string text(command.substr(0, command.find_last_not_of(' ') + 1));
    bool shell = command_interpreter() == Interpreter::kShell;
    std::string program = interpreter_path();
    std::string name = shell ? "sh" : program;
    std::string flag = shell ? "-c" : "/c";
    char* argv[] = {name.data(), flag.data(), text.data(), nullptr};

    // posix_spawn reports a program that cannot be executed, a too long command line and a
    // shortage of memory alike through its result.
    pid_t pid = 0;
    if (int failed = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ)) {
        return {-1, failed};
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return {};  // started, but its end cannot be known
    }
    if (WIFSIGNALED(status)) return {128 + WTERMSIG(status)};
    return {WEXITSTATUS(status)};
}

}  // namespace platform
