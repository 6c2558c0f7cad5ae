// The options of every program of the package: --help (or -h) and --version, answered only as
// the sole argument, the text printed on standard output, exit status 0 (1 when it could not be
// written). kescfg also refuses any other sole argument that begins with "-", as an option it does
// not know; a name that begins with "-" is then written with its folder, as ./-x.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/charset.h"

namespace platform {

// Prints help or version when they are the one argument and gives the exit status; nothing
// for any other command line.
std::optional<int> answer_info_option(int argc, char** argv, const char* help, const char* version);

// True for the words that answer_info_option answers.
bool is_info_option(std::string_view word);

// True for a word that, as the sole argument, is an option and no name: one that begins with "-".
bool is_option_word(std::string_view word);

// "unknown option 'WORD'", the word's control bytes escaped for the charset.
std::string unknown_option(std::string_view word, Charset charset);

}  // namespace platform
