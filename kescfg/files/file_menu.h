// The File Menu: the first menu of each pass for a configuration whose name does not end in
// KESTRA. It offers only QUIT, LOAD, SAVE and NEXT.
#pragma once

#include <cstdint>

#include "kescfg/frame/editor.h"

namespace kescfg {

// Gives 0 when left with NEXT, or 1 when a LOAD or SAVE on it has just handled the main
// configuration, for which the Equipment Menu takes over.
std::uint8_t file_menu(Editor& ed);

}  // namespace kescfg
