// The character set of the text the program writes to standard output and reads from its
// arguments, as far as the terminal or console is concerned: UTF-8, plain ASCII (the C locale),
// code page 437 (the PC's own bytes), or another one that the system converts.
#pragma once

#include <optional>
#include <string>

namespace platform {

class ByteSource;

class Charset {
public:
    enum class Kind {
        kUtf8,      // UTF-8, read and written here without the C library
        kAscii,     // ASCII alone: glibc's C and POSIX locales, Windows' code page 20127
        kOther,     // any other character set, converted by the C library in the current locale
        kCp437,     // code page 437, whose bytes are the programs' own (a Windows console's)
        kCodePage,  // another Windows code page, code_page(), converted by Windows
    };

    constexpr explicit Charset(Kind kind, unsigned code_page = 0)
        : kind_(kind), code_page_(code_page) {}

    // POSIX: sets LC_CTYPE from the environment and gives its character set. Windows: the code
    // page of the console's output, or the OEM code page, which DOS files and `type` expect,
    // when the program has no console.
    static Charset from_locale();

    Kind kind() const { return kind_; }
    unsigned code_page() const { return code_page_; }

    // The bytes that make the terminal show the character, or none when the character set lacks
    // it. Under kOther and kCodePage a character is shown only when it takes one column and
    // nothing of it can act as a control character.
    std::optional<std::string> terminal_bytes(char32_t ch) const;

    // For the character sets the system converts (kOther, kCodePage): the character whose first
    // byte, 128 or above, has been read, or nothing when the bytes make none. A byte that breaks
    // the character is put back. Used through read_character.
    std::optional<char32_t> read_converted(ByteSource& source, int lead) const;

private:
    // The bytes of a character that takes one column, converted by the system; none when the
    // character set lacks it.
    std::optional<std::string> converted_bytes(char32_t ch) const;

    Kind kind_;
    unsigned code_page_;
};

}  // namespace platform
