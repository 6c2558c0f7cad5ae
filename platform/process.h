// The command interpreter: DOS's COMMAND.COM /c as POSIX offers it.
#pragma once

#include <string_view>

namespace platform {

// The program named by COMSPEC, started with "/c", or where COMSPEC is not set or empty, the
// POSIX shell started with "-c", as system(3) does. The two parse a command line differently.
enum class Interpreter { kComspec, kShell };

Interpreter command_interpreter();

// Runs a command line through the interpreter, with its trailing blanks dropped and this
// program's environment, and returns once the interpreter has ended. Gives the interpreter's
// exit code, 128 plus the signal number when a signal ended it, or -1 when it could not be
// started. Prints nothing.
int run_command(std::string_view command);

}  // namespace platform
