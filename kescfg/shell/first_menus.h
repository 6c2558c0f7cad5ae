// The two menus that open each pass of the cycle: the Equipment Menu for the main
// configuration, the File Menu for any other. Each gives 0 when left with NEXT, or 1 when a LOAD
// or SAVE on it has just handled a configuration of the other kind.
#pragma once

#include <cstdint>

#include "kescfg/shell/editor.h"

namespace kescfg {

std::uint8_t equipment_menu(Editor& ed);
std::uint8_t file_menu(Editor& ed);

// QUIT: asks for confirmation on rows 23 to 25. Enter ends the program with code 0; a function
// key gives its scan code back to the menu.
std::uint8_t quit_confirm(Editor& ed);

// The step both menus take before they paint: the automatic load on the first visit of the
// run, then the count that ends the first pass.
void first_visit(Editor& ed);

}  // namespace kescfg
