// kescfg: the full-screen editor of a KESTRA configuration file, on the terminal it runs in.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kescfg/commands/commands.h"
#include "kescfg/cycle.h"
#include "kescfg/frame/editor.h"
#include "platform/arguments.h"
#include "platform/dos.h"
#include "platform/drive_map.h"
#include "platform/info_options.h"
#include "platform/locale_text.h"
#include "platform/terminal.h"
#include "platform/video.h"

namespace {

// Follow the usage lines, with the system's line for Ctrl-Z and paragraph on the drive map
// between them.
constexpr char kHelpKeys[] =
    "Edit the KESTRA configuration NAME.CFG (KESTRA.CFG in the current directory\n"
    "when no NAME is given) on full-screen menus, in a terminal of at least 80 x 25.\n"
    "NAME is a path and base name; one that begins with \"-\" is written with its\n"
    "folder, as ./-x. A NAME that ends in KESTRA opens on the Equipment Menu, any\n"
    "other on the File Menu. The editor takes two or more arguments as none; the\n"
    "modes for scripts below refuse what their usage lines do not name.\n"
    "\n"
    "Keys:\n"
    "  F1 .. F10       the actions named on rows 21 and 22 of each menu: F10 (NEXT)\n"
    "                  shows the next menu, F8 (SAVE) writes the file, F1 (QUIT) on\n"
    "                  the first menu, then Enter, ends the program\n"
    "  Alt-1 .. Alt-0  the same as F1 .. F10\n"
    "  Enter, Esc, Backspace, Delete, Left, Right\n"
    "                  edit the input line on row 25\n"
    "  Ctrl-C          end at once, without saving (exit status 1)\n";
constexpr char kHelpRest[] =
    "\n"
    "For scripts, without the screens (KEY is PRINT, GRAPH, ... DIAG, any case):\n"
    "  --list          every value that is set, as KEY=value lines\n"
    "  --get KEY       the value of KEY; status 1 when it is empty\n"
    "  --set KEY=VALUE...\n"
    "                  set values as the menus would store them (letters as\n"
    "                  capitals) and save, all or none; an empty VALUE empties KEY.\n"
    "                  A file with lines that a load ignores is refused unless\n"
    "                  --force follows --set\n"
    "  --check         what a load would ignore or cut, and the values a menu would\n"
    "                  refuse, as FILE:LINE: lines; status 1 when there are any.\n"
    "                  What a menu only warns of, such as a printer driver that is\n"
    "                  not found, is a \"warning:\" line\n"
    "  Exit status: 0 done, 1 refused or found, 2 bad usage, 3 file not read/saved\n"
    "\n";
constexpr char kHelpEnd[] =
    "\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "See kescfg(1).\n";

constexpr char kVersion[] = "kescfg (kestra-setup) " KES_VERSION
                            "\n"
                            "Copyright (C) 2026 the kestra-setup authors.\n"
                            "License MIT.\n";

// Writes all of the text; false when it could not.
bool write_all(std::FILE* stream, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Only as the sole argument: with another one beside it, the command line counts as none.
    if (argc == 2) {
        std::string help = std::string(kescfg::kUsage) + kHelpKeys +
                           platform::Terminal::kCtrlZHelp + kHelpRest + platform::kDriveMapHelp +
                           kHelpEnd;
        if (std::optional<int> status =
                platform::answer_info_option(argc, argv, help.c_str(), kVersion))
            return *status;
    }
    // Known before any message, which shows what comes from outside for the locale's character
    // set, and given to the terminal.
    const platform::Charset charset = platform::Charset::from_locale();
    platform::Arguments arguments = platform::program_arguments(argc, argv);
    if (!arguments.fault.empty()) {
        std::fprintf(stderr, "kescfg: %s\n", arguments.fault.c_str());
        return kescfg::kBadUsage;
    }
    std::vector<std::string_view> args(arguments.words.begin(), arguments.words.end());
    std::optional<kescfg::ParsedCommand> command = kescfg::parse_command_line(args, charset);
    if (command && !command->error.empty()) {
        write_all(stderr, kescfg::refuse_command_line(*command).err);
        return kescfg::kBadUsage;
    }
    // A map in error is refused before the terminal is touched: a message now would be wiped
    // by the first screen.
    platform::LoadedDrives drives =
        platform::load_drive_map(platform::user_drive_settings(), charset);
    if (!drives.fault.empty()) {
        std::fprintf(stderr, "kescfg: %s\n", drives.fault.c_str());
        return 2;
    }
    if (command) {
        // The modes for scripts touch no terminal: only the file, standard output and error.
        platform::Files files;
        files.use_drives(std::move(drives.map));
        kescfg::ModeResult result = kescfg::run_mode(command->command, files, charset);
        bool written = write_all(stdout, result.out);
        write_all(stderr, result.err);
        if (!written) {
            std::fprintf(stderr, "kescfg: standard output: %s\n",
                         platform::escape_controls(std::strerror(errno), charset).c_str());
            return kescfg::kFileError;
        }
        return result.status;
    }
    std::string why = platform::Terminal::unusable_reason();
    if (!why.empty()) {
        std::fprintf(stderr, "kescfg: %s\n", why.c_str());
        return 1;
    }
    platform::ProgramEnd end{1, 0};
    try {
        platform::Video video;
        platform::Terminal terminal(video, charset);
        platform::Dos dos(video, terminal);
        kescfg::Editor ed(video, dos);
        ed.files.use_drives(std::move(drives.map));
        try {
            kescfg::start_up(ed, args);
            kescfg::menu_cycle(ed);
        } catch (const platform::ProgramEnd& e) {
            end = e;
        }
    } catch (const std::exception& e) {
        // The terminal has been restored by now; say what went wrong on a clean screen.
        std::fprintf(stderr, "kescfg: %s\n", platform::escape_controls(e.what(), charset).c_str());
        return 1;
    }
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        std::raise(end.signal);
    }
    return end.code;
}
