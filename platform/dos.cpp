#include "platform/dos.h"

namespace platform {

int Dos::next_code() {
    int code = keyboard_.read_code();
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
    if (code != 0) video_.teletype(code);
    return code;
}

std::size_t Dos::read_line(std::span<char> line) {
    constexpr int kEnter = 13;
    constexpr int kBackspace = 8;
    constexpr int kEsc = 27;
    std::size_t n = 0;
    // Takes the last echoed character off the screen, across a wrap to the next row.
    auto rub_out = [&] {
        int row = video_.cursor_row();
        int col = video_.cursor_col() - 1;
        if (col < 0) {
            col = kCols - 1;
            --row;
        }
        video_.set_cursor(row, col);
        video_.teletype(' ');
        video_.set_cursor(row, col);
        --n;
    };
    for (;;) {
        int code = next_code();
        if (code == 0) {
            next_code();
        } else if (code == kEnter) {
            return n;
        } else if (code == kBackspace) {
            if (n > 0) rub_out();
        } else if (code == kEsc) {
            while (n > 0) rub_out();
        } else if (code < ' ' || n == line.size()) {
            video_.teletype(kBellCode);
        } else {
            line[n++] = static_cast<char>(code);
            video_.teletype(static_cast<std::uint8_t>(code));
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
