// kesback: runs kespass and then back for one drawing, started directly or, where COMSPEC names
// one, through that command interpreter.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kesback/commands.h"
#include "kesback/options.h"
#include "platform/arguments.h"
#include "platform/info_options.h"
#include "platform/locale_text.h"
#include "platform/process.h"

namespace {

constexpr int kFailed = 255;  // as when the interpreter could not start: nothing was run

constexpr char kHelp[] =
    "Usage: kesback DRAWING [OPTION]...\n"
    "   or: kesback --help | --version\n"
    "Start back annotation of DRAWING: run \"kespass DRAWING H\", then\n"
    "\"back DRAWING\", and exit with the status of back. The programs are looked for\n"
    "in PATH and started directly, DRAWING one word as typed; when COMSPEC is set,\n"
    "each command runs through that interpreter, with /c.\n"
    "\n"
    "Each OPTION word is searched for these letters, in any case:\n"
    "  C    pass C to back\n"
    "  N    do not run kespass\n"
    "  S    do not run kespass, and pass S to back\n"
    "\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "See kesback(1).\n";

constexpr char kVersion[] = "kesback (kestra-setup) " KES_VERSION
                            "\n"
                            "Copyright (C) 2026 the kestra-setup authors.\n"
                            "License MIT.\n";

// Runs one command and says on standard error why it could not be started, naming the
// interpreter or, where there is none, the program.
int run(const std::optional<std::string>& interpreter, const kesback::Command& command) {
    platform::ProgramResult r = interpreter
                                    ? platform::run_through_interpreter(*interpreter, command.text)
                                    : platform::run_program(command.words);
    if (r.start_error != 0) {
        // The message shows what comes from outside for the locale's character set, which is
        // read only here, so that a run without a message costs nothing for it.
        const platform::Charset charset = platform::Charset::from_locale();
        const std::string& what = interpreter ? *interpreter : command.words[0];
        std::fprintf(stderr, "kesback: %s: %s\n", platform::escape_controls(what, charset).c_str(),
                     platform::escape_controls(std::strerror(r.start_error), charset).c_str());
    }
    return r.code;
}

}  // namespace

int main(int argc, char** argv) {
    // Only as the sole argument: after a drawing name they are option words like any other.
    if (std::optional<int> status = platform::answer_info_option(argc, argv, kHelp, kVersion))
        return *status;

    // Flushed at once, so that the banner comes before the output of the commands also when
    // standard output is a file or a pipe.
    // 2.12 is the launcher's own version, below the editor's, kept on purpose: not the package's.
    std::fputs("KESTRA BACK ANNOTATOR  Version 2.12\n\n", stdout);
    std::fflush(stdout);

    platform::Arguments arguments = platform::program_arguments(argc, argv);
    if (!arguments.fault.empty()) {
        std::fprintf(stderr, "kesback: %s\n", arguments.fault.c_str());
        return kFailed;
    }
    if (arguments.words.empty() || arguments.words[0].empty()) {
        std::fputs("usage: kesback DRAWING [OPTION]...\n", stderr);
        return kFailed;
    }
    std::string_view name = arguments.words[0];
    std::vector<std::string_view> words(arguments.words.begin() + 1, arguments.words.end());
    kesback::Options options = kesback::read_options(words);
    std::optional<std::string> interpreter = platform::command_interpreter();
    if (interpreter && kesback::interpreter_refuses(name)) {
        std::fputs(
            "kesback: the drawing name holds a character that the command interpreter would act"
            " on; nothing run\n",
            stderr);
        return kFailed;
    }

    // A kespass that fails is reported and back still runs: the status is back's alone.
    int code = kFailed;
    for (const kesback::Command& command : kesback::commands_for(name, options)) {
        code = run(interpreter, command);
    }
    // The system keeps of the code what its statuses hold: the low 8 bits on POSIX, all 32 on
    // Windows, where the low 8 alone could make a failure such as 256 a success.
    return code == -1 ? kFailed : code;
}
