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

int run_command(std::string_view command) {
    std::string text(command.substr(0, command.find_last_not_of(' ') + 1));
    const char* program = comspec();
    std::string name = program != nullptr ? program : "sh";
    std::string flag = program != nullptr ? "/c" : "-c";
    if (program == nullptr) program = "/bin/sh";
    char* argv[] = {name.data(), flag.data(), text.data(), nullptr};

    // posix_spawn reports a program that cannot be executed, a too long command line and a
    // shortage of memory alike through its result.
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace platform
