// Character classes as DOS knows them, and texts trimmed of blanks. Only the letters a to z and
// A to Z have a case: every other byte, the code page's letters above 127 among them, is its own
// capital. Only 0 to 9 are digits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ascii {

constexpr char to_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A keyboard or screen code.
constexpr std::uint8_t to_upper(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// Same length and the same characters, a to z taken as A to Z.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (to_upper(a[i]) != to_upper(b[i])) return false;
    }
    return true;
}

// Takes a char and a keyboard code alike; no byte above 127 is a digit.
constexpr bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// What separates the words of a line.
inline constexpr std::string_view kBlanks = " \t";

constexpr bool is_blank(char c) {
    return kBlanks.find(c) != std::string_view::npos;
}

// White space as the C library's number reading skips it: blank, tab, line feed, vertical tab,
// form feed and CR.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

constexpr bool is_white_space(char c) {
    return kWhiteSpace.find(c) != std::string_view::npos;
}

// The text without the bytes of blanks at its start and end.
constexpr std::string_view trimmed(std::string_view text, std::string_view blanks = kBlanks) {
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace ascii
