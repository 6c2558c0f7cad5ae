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
