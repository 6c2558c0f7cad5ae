// The Equipment Menu: the first menu of each pass for the main configuration.
#pragma once

#include <cstdint>

#include "kescfg/frame/editor.h"

namespace kescfg {

// Gives 0 when left with NEXT, or 1 when a LOAD or SAVE on it has just handled a configuration
// of another name, for which the File Menu takes over.
std::uint8_t equipment_menu(Editor& ed);

// Paints the whole Equipment Menu screen, without the key prompt, the automatic load or a
// change of menu_pass. The printer and graphics selections end with it, after their own list
// screens.
void repaint_equipment_menu(Editor& ed);

}  // namespace kescfg
