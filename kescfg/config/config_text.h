// The text of a configuration file: one line per parameter, the key text followed at once by
// the value. Reading and writing are plain functions on texts, apart from any file.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kescfg/config/param_table.h"

namespace kescfg {

// The most text of a file that loading reads.
inline constexpr std::size_t kConfigTextLimit = 4096;

// The longest text write_config_text can give: every line at its longest, and the Ctrl-Z.
inline constexpr std::size_t kConfigTextMost = [] {
    std::size_t n = 1;
    for (const ParamInfo& p : param_table) n += p.key.size() + p.longest + 1;
    return n;
}();
static_assert(kConfigTextMost <= kConfigTextLimit, "a written file must load whole");

// Something of a file that a load does not take as it stands, on a line counted from 1; or, as
// a warning, a value that lacks what its prompt asks for.
struct Finding {
    std::size_t line;
    std::string text;
    bool warning = false;
};

// What a load made of a file's text: the line that gave each value, and the lines that gave
// none, gave a value cut short, or were not read.
struct TextReport {
    std::array<std::size_t, kParamCount> value_line{};  // 0 for a value that no line gave
    std::vector<Finding> findings;                      // in the order of their lines
};

// Sets every value from a file's text as text mode reads it (no CR bytes, nothing from the
// Ctrl-Z on). For each parameter the first line that begins with its key text gives the value,
// the rest of that line, cut to the value's longest length; a parameter without such a line
// becomes empty. A NUL ends the text searched. With a report, says what each line gave.
void read_config_text(std::string_view text, ParamValues& values, TextReport* report = nullptr);

// The text that saving writes: a line for each value that is not empty, in table order, each
// ended by LF (which text mode writes as CR LF), then a Ctrl-Z. Gives its length in out.
std::size_t write_config_text(const ParamValues& values, std::span<char, kConfigTextMost> out);

}  // namespace kescfg
