// The rules a configuration name obeys: the name is asked and kept without ".CFG", the file is
// the name followed by ".CFG", and the main configuration of the package is the one whose name
// ends in the product's word, which is also the name used when none is given.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kescfg {

// What every configuration file's name ends in.
inline constexpr std::string_view kExtension = ".CFG";
// The configuration used when none is named: KESTRA.CFG in the current directory.
inline constexpr std::string_view kDefaultName = "KESTRA";
// The longest file name, the configuration name and ".CFG", that a load or save opens: the
// 80-byte buffer the name was formed in, so a configuration name holds at most 75 characters.
inline constexpr std::size_t kFileNameMost = 79;

// True when the name has at least six characters and ends in "KESTRA", letter case ignored. It
// gets the Equipment Menu, every other configuration the File Menu.
bool ends_in_product_word(std::string_view name);

// The name without a ".CFG" at its end, letter case ignored; any other name as it is. The
// program appends ".CFG" itself, but completion and habit give the file's whole name. A DOS
// name has one extension only, so dropping ".CFG" cannot change what any other name meant.
std::string_view without_cfg_extension(std::string_view name);

// The file of a configuration name: the name followed at once by ".CFG". Nothing when that is
// longer than kFileNameMost.
std::optional<std::string> config_file_name(std::string_view name);

}  // namespace kescfg
