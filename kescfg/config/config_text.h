// The text of a configuration file: one line per parameter, the key text followed at once by
// the value. Reading and writing are plain functions on texts, apart from any file.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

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

// Sets every value from a file's text as text mode reads it (no CR bytes, nothing from the
// Ctrl-Z on). For each parameter the first line that begins with its key text gives the value,
// the rest of that line, cut to the value's longest length; a parameter without such a line
// becomes empty. A NUL ends the text searched.
void read_config_text(std::string_view text, ParamValues& values);

// The text that saving writes: a line for each value that is not empty, in table order, each
// ended by LF (which text mode writes as CR LF), then a Ctrl-Z. Gives its length in out.
std::size_t write_config_text(const ParamValues& values, std::span<char, kConfigTextMost> out);

}  // namespace kescfg
