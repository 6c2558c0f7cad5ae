// The option words of the command line: the letters C, N and S, in any case, anywhere in a word.
#pragma once

#include <span>
#include <string_view>

namespace kesback {

struct Options {
    bool skip_kespass = false;
    bool option_c = false;
    bool option_s = false;
};

// words: the command-line words after the drawing name. Options only switch flags on.
Options read_options(std::span<const std::string_view> words);

}  // namespace kesback
