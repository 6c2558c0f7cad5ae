// kescfg: the full-screen editor of a KESTRA configuration file, on the terminal it runs in.
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "kescfg/cycle.h"
#include "kescfg/frame/editor.h"
#include "platform/dos.h"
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
