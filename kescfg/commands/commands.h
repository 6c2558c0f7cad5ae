// The modes for scripts: --list, --get, --set and --check of a configuration file, with the
// reader, the rules and the save of the screens, and without a screen or a question.
#pragma once

#include <string>

#include "kescfg/commands/command_line.h"
#include "platform/charset.h"
#include "platform/files.h"

namespace kescfg {

// The exit statuses of the modes.
inline constexpr int kDone = 0;
inline constexpr int kRefused = 1;    // a refused --set, an empty value at --get, findings
inline constexpr int kBadUsage = 2;   // a command line in error or an unknown key
inline constexpr int kFileError = 3;  // a file that cannot be read or saved

struct ModeResult {
    int status = kDone;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// What a command line in error gets: the error with the usage, or with the keys.
ModeResult refuse_command_line(const ParsedCommand& parsed);

// Runs the mode of a command on its configuration file. Texts are read from the command line and
// written in the locale's characters. A device error fails the command with its message, as files
// without a DOS to ask the user do; a mapped drive whose folder is missing is named with it.
ModeResult run_mode(const Command& command, platform::Files& files, platform::Charset charset);

}  // namespace kescfg
