// kesback: runs kespass and then back for one drawing through the command interpreter.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kesback/commands.h"
#include "kesback/options.h"
#include "platform/process.h"

namespace {

constexpr int kFailed = 255;  // as when the interpreter could not start: nothing was run

}  // namespace

int main(int argc, char** argv) {
    // Flushed at once, so that the banner comes before the output of the commands also when
    // standard output is a file or a pipe.
    std::fputs("KESTRA BACK ANNOTATOR  Version 2.12\n\n", stdout);
    std::fflush(stdout);

    if (argc < 2 || argv[1][0] == '\0') {
        std::fputs("usage: kesback DRAWING [OPTION]...\n", stderr);
        return kFailed;
    }
    std::vector<std::string_view> words(argv + 2, argv + argc);
    kesback::Options options = kesback::read_options(words);
    std::optional<std::string> name = kesback::name_for(platform::command_interpreter(), argv[1]);
    if (!name) {
        std::fputs(
            "kesback: the drawing name holds a character that the command interpreter would act"
            " on; nothing run\n",
            stderr);
        return kFailed;
    }

    if (!options.skip_kespass) platform::run_command(kesback::kespass_command(*name));
    return platform::run_command(kesback::back_command(*name, options)) & 0xFF;
}
