// The real machine: shows the PC screen on the terminal or console the program runs in and feeds
// the keyboard from it. The system's settings are changed here and given back here, on every way
// out. Ctrl-C and Ctrl-Break become the program's Ctrl-Break; the system's requests to end
// (SIGTERM, SIGHUP, a console closing) end the program through ProgramEnd. On POSIX, Ctrl-Z
// suspends with the terminal restored and a resize repaints.
#pragma once

#include <memory>
#include <string>

#include "platform/charset.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace platform {

class Terminal : public Keyboard {
public:
    // Why the program cannot run on the standard input and output it has, or an empty text
    // when it can.
    static std::string unusable_reason();

    // The help's line for Ctrl-Z: a POSIX terminal suspends the program, a Windows console
    // types the character 26 as DOS did.
    static const char kCtrlZHelp[];

    // Takes over the terminal (raw mode, or a console screen of 80 x 25) and catches Ctrl-C and
    // the requests to end. The charset is the locale's, which the program has read already
    // (Charset::from_locale).
    Terminal(Video& video, Charset charset);
    // Gives the terminal back as it was found, with a blank screen and the cursor top left, and
    // its own settings given back.
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Shows what changed on the screen, then waits for a key. A request to end, or the terminal
    // going away, ends the program by throwing ProgramEnd.
    int read_code() override;

private:
    // What the system's side keeps: each system's terminal.cpp defines it.
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
