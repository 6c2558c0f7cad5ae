// The rules a configuration name obeys: the name is asked and kept without ".CFG", and the main
// configuration of the package is the one whose name ends in the product's word.
#pragma once

#include <string_view>

namespace kescfg {

// True when the name has at least six characters and ends in "KESTRA", letter case ignored. It
// gets the Equipment Menu, every other configuration the File Menu.
bool ends_in_product_word(std::string_view name);

// The name without a ".CFG" at its end, letter case ignored; any other name as it is. The
// program appends ".CFG" itself, but completion and habit give the file's whole name. A DOS
// name has one extension only, so dropping ".CFG" cannot change what any other name meant.
std::string_view without_cfg_extension(std::string_view name);

}  // namespace kescfg
