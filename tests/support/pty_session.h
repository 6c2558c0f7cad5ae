// Runs a program under a pseudo-terminal of a given size, as a user's terminal would, and shows
// what it writes through a terminal emulator (the screen reader): cells, colours, cursor. Used
// by the end-to-end tests, the reliability campaigns and the benchmarks.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/screen_reader.h"

namespace e2e {

using support::ScreenCell;

// What xterm sends for F1 to F10.
inline constexpr const char* kXtermFKeys[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                              "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                              "\x1b[20~", "\x1b[21~"};
// Fn as xterm sends it, n from 1 to 10.
constexpr const char* xterm_f(int n) {
    return kXtermFKeys[n - 1];
}

struct PtyOptions {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string cwd;                // empty: the current directory
    int rows = 25;
    int cols = 80;
    // The environment: exactly these NAME=value entries (TERM and LANG are what matter).
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    // False: the screen is read as a terminal shows it that erases to its default background.
    bool erase_fills_background = true;
    // Runs the program as a shell runs a job: in a process group of its own in the terminal's
    // foreground, under a parent in the same session, so that SIGTSTP really stops it. Without
    // it the program leads its own session, and the kernel drops stop signals sent to it.
    bool job_control = false;
    // False: the program starts in a session of its own without a controlling terminal, so that
    // the pty is no more than the standard files that are on it.
    bool controlling_terminal = true;
    // Standard files taken from a file instead of the pty: input read from the named file,
    // output and error written to it, created or emptied first. Empty: the pty.
    std::string stdin_file;
    std::string stdout_file;
    std::string stderr_file;
};

struct ExitStatus {
    bool exited = false;  // ended by exit(), with code
    int code = -1;
    int signal = 0;  // the signal that ended it, if one did
};

class PtySession {
public:
    explicit PtySession(const PtyOptions& options);
    ~PtySession();  // kills the program if it still runs
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Sends bytes as if typed.
    void send(const std::string& bytes);
    // Reads what the program writes until it has been quiet for quiet_ms, or timeout_ms passed;
    // feeds it to the emulator. Gives what was read.
    std::string settle(int quiet_ms = 100, int timeout_ms = 5000);
    // Reads until the screen shows text somewhere (or timeout). True when found.
    bool wait_for_text(const std::string& text, int timeout_ms = 5000);
    // Reads until done() holds for the emulator's screen (or timeout). True when it does.
    bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000);
    // Every byte the program has written since the start.
    const std::string& output() const { return output_; }

    // The emulator's screen, 0-based row and column.
    const support::ScreenReader& screen() const { return screen_; }
    ScreenCell cell(int row, int col) const { return screen_.cell(row, col); }
    std::string row_text(int row) const {
        return screen_.row_text(row);
    }  // trailing blanks removed
    int cursor_row() const { return screen_.cursor_row(); }
    int cursor_col() const { return screen_.cursor_col(); }
    bool cursor_visible() const { return screen_.cursor_visible(); }

    // The terminal settings of the pty as the program sees them now, and as they were before it
    // started.
    termios settings() const;
    const termios& initial_settings() const { return initial_settings_; }
    // Resizes the pty (the program gets SIGWINCH) and the emulator.
    void resize(int rows, int cols);
    // Sends a signal to the program.
    void signal(int sig);
    pid_t pid() const { return pid_; }
    // True while the program has not ended (it may be stopped).
    bool running();
    // True while the program is stopped by a job-control signal (Linux only: read from /proc).
    bool stopped() const;

    // Waits for the program to end; reads its remaining output meanwhile.
    std::optional<ExitStatus> wait_exit(int timeout_ms = 5000);

private:
    // Reads for at most timeout_ms and feeds the emulator; the number of bytes read.
    std::size_t pump(int timeout_ms);
    void reap(int options);
    void release();

    int master_ = -1;
    int slave_ = -1;    // kept open so that the settings can be read after the program ended
    pid_t pid_ = -1;    // the program
    pid_t child_ = -1;  // the process to wait for: the program, or its parent under job control
    termios initial_settings_{};
    support::ScreenReader screen_;
    std::string output_;
    std::optional<ExitStatus> status_;
};

// True when two terminal settings are the same as `stty -g` would print them.
bool same_settings(const termios& a, const termios& b);

// The first rows and columns of the screen hold only blanks in the terminal's default colours.
bool blank(const PtySession& s, int rows = 25, int cols = 80);
// The screen a program leaves when it restores the PC's start mode: blank, the cursor top left
// and showing.
bool left_clean(const PtySession& s);
// The first rows of the screen as text, with the cursor, for failure messages.
std::string dump(const PtySession& s, int rows = 25);

}  // namespace e2e
