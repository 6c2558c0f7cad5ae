// QUIT, on the Equipment Menu and the File Menu.
#pragma once

#include <cstdint>

#include "kescfg/frame/editor.h"

namespace kescfg {

// Asks for confirmation on rows 23 to 25. Enter ends the program with code 0; a function key
// gives its scan code back to the menu.
std::uint8_t quit_confirm(Editor& ed);

}  // namespace kescfg
