// kescfg: the full-screen editor of a KESTRA configuration file, on the terminal it runs in.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "kescfg/shell/cycle.h"
#include "kescfg/shell/editor.h"
#include "platform/dos.h"
#include "platform/terminal.h"
#include "platform/video.h"

int main(int argc, char** argv) {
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
