// The DOS services that the programs use, over one screen and one keyboard: keyboard input,
// standard output, the Ctrl-Break and critical-error hooks, and ending the program. The
// functions named below are those of DOS, interrupt 21h.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/keyboard.h"
#include "platform/video.h"

namespace platform {

// Thrown by Dos::exit and caught in main, which restores the terminal and returns the code. A
// program ended by a signal carries it, so that main can end the same way after restoring.
struct ProgramEnd {
    int code = 0;
    int signal = 0;
};

class Dos {
public:
    Dos(Video& video, Keyboard& keyboard) : video_(video), keyboard_(keyboard) {}

    // Interrupt 23h: called when the user presses Ctrl-Break. Without one, the program ends
    // with code 1.
    void set_break_handler(std::function<void()> handler) { break_handler_ = std::move(handler); }
    // Interrupt 24h: called when a disk or device access fails; gives 0 to ignore the error or
    // 1 to retry the access. Without one, the error is ignored.
    void set_critical_error_handler(std::function<int()> handler) {
        critical_error_handler_ = std::move(handler);
    }
    int critical_error();

    // Function 07h: one keyboard code without echo.
    std::uint8_t read_key();
    // Function 01h: one keyboard code, echoed through standard output.
    std::uint8_t read_char_echo();
    // One whole key press by function 07h: an extended key with both of its codes, so that its
    // scan code cannot reach the next read as a typed character.
    KeyPress read_key_press();
    // The same by function 01h: a character is echoed, an extended key's scan code is read
    // without echo.
    KeyPress read_key_press_echo();
    // Function 0Ah: a line typed at the cursor, echoed through standard output and ended by
    // Enter, which is not stored. Backspace takes back the last character, Esc the whole line;
    // extended keys are ignored. A character past line.size(), or a control code, is refused with
    // the bell. Gives the number of characters stored in line.
    std::size_t read_line(std::span<char> line);
    // Interrupt 21h function 09h, print string, and standard output: text at the cursor through
    // the teletype.
    void write_stdout(std::string_view text);

    // Function 4Ch.
    [[noreturn]] void exit(int code);

private:
    int next_code();

    Video& video_;
    Keyboard& keyboard_;
    std::function<void()> break_handler_;
    std::function<int()> critical_error_handler_;
};

}  // namespace platform
