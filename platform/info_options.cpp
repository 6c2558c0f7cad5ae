#include "platform/info_options.h"

#include <cstdio>
#include <string_view>

namespace platform {

std::optional<int> answer_info_option(int argc, char** argv, const char* help,
                                      const char* version) {
    if (argc != 2) return std::nullopt;
    std::string_view only = argv[1];
    if (only != "--help" && only != "--version") return std::nullopt;
    std::fputs(only == "--help" ? help : version, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace platform
