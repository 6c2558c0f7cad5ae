// The character set of the locale the program runs in, as far as the terminal is concerned:
// UTF-8, plain ASCII (the C locale), or another one that the C library converts.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Charset {
public:
    enum class Kind {
        kUtf8,   // UTF-8, read and written here without the C library
        kAscii,  // ASCII alone: glibc's C and POSIX locales
        kOther,  // any other character set, converted by the C library in the current locale
    };

    constexpr explicit Charset(Kind kind) : kind_(kind) {}

    // Sets LC_CTYPE from the environment and gives its character set.
    static Charset from_locale();

    Kind kind() const { return kind_; }

    // The bytes that make the terminal show the character, or none when the character set lacks
    // it. Under kOther a character is shown only when it takes one column and its bytes cannot
    // act as control characters.
    std::optional<std::string> terminal_bytes(char32_t ch) const;

private:
    Kind kind_;
};

}  // namespace platform
