// Letter case as DOS knows it: only the letters a to z and A to Z have a case. Every other
// byte, the code page's letters above 127 among them, is its own capital.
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

}  // namespace ascii
