/*
 * Reads keys and lines from the keyboard and writes through the video teletype. The key reads go
 * through next_code, so a Ctrl-Break is handled there and its code does not reach a caller. Ending
 * the program is an exception, which unwinds whatever read is under way.
 */
#include "platform/dos.h"

#include "common/control_codes.h"

namespace platform {

int Dos::next_code() {
    int code = keyboard_.read_code();
    // A loop, since another break may come after the handler returns; a handler that throws ends
    // the read.
    while (code == kBreakCode) {
        if (!break_handler_) exit(1);
        break_handler_();
        code = keyboard_.read_code();
    }
    return code;
}

std::uint8_t Dos::read_key() {
    return static_cast<std::uint8_t>(next_code());
}

std::uint8_t Dos::read_char_echo() {
    auto code = static_cast<std::uint8_t>(next_code());
    // 0 announces an extended key and is not a character to show.
    if (code != 0) video_.teletype(code);
    return code;
}

KeyPress Dos::read_key_press() {
    KeyPress press{read_key(), 0};
    if (press.extended()) press.scan = read_key();
    return press;
}

KeyPress Dos::read_key_press_echo() {
    KeyPress press{read_char_echo(), 0};
    if (press.extended()) press.scan = read_key();
    return press;
}

std::size_t Dos::read_line(std::span<char> line) {
    std::size_t n = 0;
    // Takes the last echoed character off the screen, across a wrap to the next row.
    auto rub_out = [&] {
        int row = video_.cursor_row();
        int col = video_.cursor_col() - 1;
        // From column 0 of row 5 this steps back to the last column of row 4.
        if (col < 0) {
            col = kCols - 1;
            --row;
        }
        video_.set_cursor(row, col);
        video_.teletype(' ');
        // The blank moved the cursor on, so it is set back for the next character.
        video_.set_cursor(row, col);
        --n;
    };
    for (;;) {
        KeyPress press = read_key_press();
        if (press.extended()) continue;
        std::uint8_t code = press.code;
        if (code == ascii::kEnter) {
            return n;
        } else if (code == ascii::kBackspace) {
            if (n > 0) rub_out();
        } else if (code == ascii::kEsc) {
            while (n > 0) rub_out();
        } else if (code < ' ' || n == line.size()) {
            video_.teletype(kBellCode);
        } else {
            line[n++] = static_cast<char>(code);
            video_.teletype(code);
        }
    }
}

void Dos::write_stdout(std::string_view text) {
    for (char c : text) video_.teletype(static_cast<std::uint8_t>(c));
}

int Dos::critical_error() {
    return critical_error_handler_ ? critical_error_handler_() : 0;
}

void Dos::exit(int code) {
    throw ProgramEnd{code, 0};
}

}  // namespace platform
