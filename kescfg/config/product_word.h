// The main configuration of the package is the one whose name ends in the product's word: it
// gets the Equipment Menu, every other configuration the File Menu.
#pragma once

#include <string_view>

namespace kescfg {

// True when the name has at least six characters and ends in "KESTRA", letter case ignored.
bool ends_in_product_word(std::string_view name);

}  // namespace kescfg
