// Starting other programs: through DOS's COMMAND.COM /c (cmd.exe on Windows) where COMSPEC names
// one, or directly, as a POSIX shell or cmd starts a simple command. Texts are in the character
// set of Charset::from_locale.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The program named by COMSPEC, or nothing when COMSPEC is not set or empty.
std::optional<std::string> command_interpreter();

// How a program started by run_through_interpreter or run_program ended.
struct ProgramResult {
    // The program's exit code (on Windows all of its 32 bits), 128 plus the signal number when a
    // signal ended it, or when it could not be started: -1 from run_through_interpreter, 127 or
    // 126 from run_program.
    int code = -1;
    // Why it could not be started, as an errno value; 0 when it was.
    int start_error = 0;
};

// Runs a command line through `interpreter`, started with "/c" and the text less its trailing
// blanks, with this program's environment, and returns once the interpreter has ended. Prints
// nothing.
ProgramResult run_through_interpreter(const std::string& interpreter, std::string_view command);

// Starts the program args[0], looked for in PATH, with args as its words and this program's
// environment, and returns once it has ended; no shell parses anything. As execvp, a file that
// the system will not execute for its format (no "#!") is run by /bin/sh with the same words.
// On Windows the program is looked for as cmd does (the current folder, then PATH, with the
// extensions of PATHEXT), its words quoted for the C runtime; a batch file runs through cmd, and
// not at all (126, EINVAL) when a word holds a quote, a "%" or a control character, which cmd
// would act on. As a shell: 127 when the program is not found, 126 when it cannot be executed.
// Prints nothing.
ProgramResult run_program(std::span<const std::string> args);

}  // namespace platform
