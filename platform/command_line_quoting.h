// A Windows command line from the words a program is to receive, quoted so that the rules by
// which Windows programs split their command line (CommandLineToArgvW, the C runtime) give each
// word back as it stands. In UTF-16 code units, so that no byte of a double-byte character is
// taken for a backslash.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

// The program's name, the first word, is read to the next blank or, in quotes, to the next
// quote, without escapes: it is put in quotes when it holds a blank or a tab or is empty.
std::wstring quoted_program_name(std::wstring_view name);

// Any other word: as it stands when it holds no blank, tab, line end, vertical tab or quote and
// is not empty; else in quotes, each quote escaped by a backslash and the backslashes before a
// quote, or before the closing one, doubled.
std::wstring quoted_word(std::wstring_view word);

// The words joined by blanks, the first one the program's name.
std::wstring command_line_of(std::span<const std::wstring> words);

}  // namespace platform
