// kescfg: the full-screen editor of a KESTRA configuration file, on the terminal it runs in.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kescfg/cycle.h"
#include "kescfg/frame/editor.h"
#include "platform/dos.h"
#include "platform/drive_map.h"
#include "platform/info_options.h"
#include "platform/terminal.h"
#include "platform/video.h"

namespace {

constexpr char kHelp[] =
    "Usage: kescfg [NAME]\n"
    "   or: kescfg --help | --version\n"
    "Edit the KESTRA configuration NAME.CFG (KESTRA.CFG in the current directory\n"
    "when no NAME is given) on full-screen menus, in a terminal of at least 80 x 25.\n"
    "NAME is a path and base name. A NAME that ends in KESTRA opens on the Equipment\n"
    "Menu, any other on the File Menu. Two or more arguments count as none.\n"
    "\n"
    "Keys:\n"
    "  F1 .. F10       the actions named on rows 21 and 22 of each menu: F10 (NEXT)\n"
    "                  shows the next menu, F8 (SAVE) writes the file, F1 (QUIT) on\n"
    "                  the first menu, then Enter, ends the program\n"
    "  Alt-1 .. Alt-0  the same as F1 .. F10\n"
    "  Enter, Esc, Backspace, Delete, Left, Right\n"
    "                  edit the input line on row 25\n"
    "  Ctrl-C          end at once, without saving (exit status 1)\n"
    "  Ctrl-Z          suspend; fg brings the screen back\n"
    "\n"
    "Drives: a DOS name with a drive letter, such as C:\\KESTRA\\DRV\\PD04.DRV, is\n"
    "looked up below the folder mapped to its drive, from ~/.config/kestra/drives\n"
    "(a line such as \"C: /srv/kestra/c\") and from KESTRA_DRIVES (such as\n"
    "\"C=/srv/kestra/c;A=/media/floppy\"), which wins letter by letter. A letter\n"
    "not mapped names a folder such as \"C:\" in the current directory.\n"
    "\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "See kescfg(1).\n";

constexpr char kVersion[] = "kescfg (kestra-setup) " KES_VERSION
                            "\n"
                            "Copyright (C) 2026 the kestra-setup authors.\n"
                            "License MIT.\n";

}  // namespace

int main(int argc, char** argv) {
    // Only as the sole argument: with another one beside it, the command line counts as none.
    if (std::optional<int> status = platform::answer_info_option(argc, argv, kHelp, kVersion))
        return *status;
    // A map in error is refused before the terminal is touched: a message now would be wiped
    // by the first screen.
    platform::LoadedDrives drives =
        platform::load_drive_map({std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"),
                                  std::getenv(platform::kDrivesVariable)});
    if (!drives.fault.empty()) {
        std::fprintf(stderr, "kescfg: %s\n", drives.fault.c_str());
        return 2;
    }
    std::string why = platform::Terminal::unusable_reason();
    if (!why.empty()) {
        std::fprintf(stderr, "kescfg: %s\n", why.c_str());
        return 1;
    }
    std::vector<std::string_view> args(argv + 1, argv + argc);
    platform::ProgramEnd end{1, 0};
    try {
        platform::Video video;
        platform::Terminal terminal(video);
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
        std::fprintf(stderr, "kescfg: %s\n", e.what());
        return 1;
    }
    if (end.signal != 0) {
        std::signal(end.signal, SIG_DFL);
        std::raise(end.signal);
    }
    return end.code;
}
