// kesback: runs kespass and then back for one drawing through the command interpreter.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kesback/commands.h"
#include "kesback/options.h"
#include "platform/process.h"

namespace {

constexpr int kFailed = 255;  // as when the interpreter could not start: nothing was run

constexpr char kHelp[] =
    "Usage: kesback DRAWING [OPTION]...\n"
    "   or: kesback --help | --version\n"
    "Start back annotation of DRAWING: run \"kespass DRAWING H\", then\n"
    "\"back DRAWING\", through the command interpreter (COMSPEC with /c, or /bin/sh -c\n"
    "when COMSPEC is not set), and exit with the status of back.\n"
    "\n"
    "Each OPTION word is searched for these letters, in any case:\n"
    "  C    pass C to back\n"
    "  N    do not run kespass\n"
    "  S    do not run kespass, and pass S to back\n"
    "\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "See kesback(1).\n";

constexpr char kVersion[] = "kesback (kestra-setup) " KES_VERSION
                            "\n"
                            "Copyright (C) 2026 the kestra-setup authors.\n"
                            "License MIT.\n";

// Runs one command; says on standard error when the interpreter could not be started.
int run(const std::string& command) {
    platform::CommandResult r = platform::run_command(command);
    if (r.start_error != 0) {
        std::fprintf(stderr, "kesback: %s: %s\n", platform::interpreter_path().c_str(),
                     std::strerror(r.start_error));
    }
    return r.code;
}

}  // namespace

int main(int argc, char** argv) {
    // Only as the sole argument: after a drawing name they are option words like any other.
    if (argc == 2) {
        std::string_view only = argv[1];
        if (only == "--help" || only == "--version") {
            std::fputs(only == "--help" ? kHelp : kVersion, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }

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

    if (!options.skip_kespass) run(kesback::kespass_command(*name));
    return run(kesback::back_command(*name, options)) & 0xFF;
}
