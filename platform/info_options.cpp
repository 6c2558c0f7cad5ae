/*
 * Recognises the shared option words and answers them on standard output, handing the exit status
 * back instead of exiting.
 */
#include "platform/info_options.h"

#include <cstdio>

#include "platform/locale_text.h"

namespace platform {

std::optional<int> answer_info_option(int argc, char** argv, const char* help,
                                      const char* version) {
    if (argc != 2 || !is_info_option(argv[1])) return std::nullopt;
    std::string_view only = argv[1];
    std::fputs(only == "--version" ? version : help, stdout);
    // Output may still sit in the stdio buffer, so a full disk can show only at this flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

bool is_info_option(std::string_view word) {
    return word == "--help" || word == "-h" || word == "--version";
}

// A lone "-" counts as an option; an empty word does not.
bool is_option_word(std::string_view word) {
    return word.starts_with('-');
}

std::string unknown_option(std::string_view word, Charset charset) {
    return "unknown option '" + escape_controls(word, charset) + "'";
}

}  // namespace platform
