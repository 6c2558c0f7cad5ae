// --help and --version, as every program of the package answers them: only as the sole argument,
// the text printed on standard output, exit status 0 (1 when it could not be written).
#pragma once

#include <optional>

namespace platform {

// Prints help or version when they are the one argument and gives the exit status; nothing
// for any other command line.
std::optional<int> answer_info_option(int argc, char** argv, const char* help, const char* version);

}  // namespace platform
