// The rows of the printer and graphics lists: a number, "> " and the entry's text.
#pragma once

#include <string_view>

#include "kescfg/frame/editor.h"

namespace kescfg {

// Prints entry number on screen row number + 2, the number left-aligned in two columns.
void print_list_row(Editor& ed, int number, std::string_view text);

}  // namespace kescfg
