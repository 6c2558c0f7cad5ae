/*
 * Joins words into a Windows command line, quoting the first by its own rule and holding back each
 * run of backslashes in the others until the character after it is known.
 */
#include "platform/command_line_quoting.h"

namespace platform {

std::wstring quoted_program_name(std::wstring_view name) {
    if (!name.empty() && name.find_first_of(L" \t") == std::wstring_view::npos) {
        return std::wstring(name);
    }
    return L"\"" + std::wstring(name) + L"\"";
}

std::wstring quoted_word(std::wstring_view word) {
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
        return std::wstring(word);
    }
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them.
        std::size_t kept = c == L'"' ? 2 * backslashes + 1 : backslashes;
        // With one backslash pending at a quote, 2 * 1 + 1 = 3 go out before it.
        out.append(kept, L'\\');
        out += c;
        backslashes = 0;
    }
    // A run at the end meets the closing quote, so one backslash becomes two.
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

std::wstring command_line_of(std::span<const std::wstring> words) {
    std::wstring line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) line += L' ';
        line += i == 0 ? quoted_program_name(words[i]) : quoted_word(words[i]);
    }
    return line;
}

}  // namespace platform
