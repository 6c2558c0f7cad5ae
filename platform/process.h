// The command interpreter: DOS's COMMAND.COM /c as POSIX offers it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The program named by COMSPEC, started with "/c", or where COMSPEC is not set or empty, the
// POSIX shell started with "-c", as system(3) does. The two parse a command line differently.
enum class Interpreter { kComspec, kShell };

Interpreter command_interpreter();

// The program that run_command starts: the value of COMSPEC, or /bin/sh.
std::string interpreter_path();

struct CommandResult {
    // The interpreter's exit code, 128 plus the signal number when a signal ended it, or -1
    // when it could not be started.
    int code = -1;
    // Why it could not be started, as an errno value; 0 when it was.
    int start_error = 0;
};

// Runs a command line through the interpreter, with its trailing blanks dropped and this
// program's environment, and returns once the interpreter has ended. Prints nothing.
CommandResult run_command(std::string_view command);

}  // namespace platform
