// The real machine: shows the PC screen on the terminal the program runs in and feeds the
// keyboard from it. Raw mode is set up here and undone here, on every way out. Signals only set
// flags, which the keyboard wait acts on: Ctrl-C becomes Ctrl-Break, Ctrl-Z suspends with the
// terminal restored, a resize repaints, SIGTERM and SIGHUP end the program.
#pragma once

#include <sys/ioctl.h>
#include <termios.h>

#include <optional>
#include <string>

#include "platform/charset.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/screen_writer.h"
#include "platform/terminfo.h"
#include "platform/video.h"

namespace platform {

class Terminal : public Keyboard {
public:
    // Why the program cannot run on the standard input and output it has, or an empty text
    // when it can.
    static std::string unusable_reason();

    // Puts the terminal into raw mode and installs the signal handlers. The charset is the
    // locale's, which the program has read already (Charset::from_locale).
    Terminal(Video& video, Charset charset);
    // Restores the terminal as it was found, with a blank screen and the cursor top left, and
    // its own settings given back.
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Sends what changed on the screen, then waits for a key. SIGTERM and SIGHUP, or the
    // terminal going away, end the program by throwing ProgramEnd with the signal.
    int read_code() override;

private:
    void enter_raw_mode();
    void leave_raw_mode();
    void act_on_signals();
    void suspend();
    void check_size();
    void show();
    void send_settings();
    void ask_for_screen_size();
    void give_settings_back();
    void send(const std::string& bytes);

    Video& video_;
    Charset charset_;
    terminfo::Surroundings where_;
    ScreenWriter writer_;
    EscLetter esc_letter_;
    std::optional<winsize> size_before_;  // the size of a terminal that became 80 x 25 when asked
    termios saved_{};
    bool raw_ = false;
    bool fits_ = true;
    int pending_scan_ = -1;
};

}  // namespace platform
