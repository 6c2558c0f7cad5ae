// The File Menu: the first menu of each pass for a configuration whose name does not end in
// KESTRA. It offers only QUIT, LOAD, SAVE and NEXT. Left with NEXT, or handed over to the
// Equipment Menu when a LOAD or SAVE on it has just handled the main configuration.
#pragma once

#include "kescfg/frame/menu_frame.h"

namespace kescfg {

extern const Menu file_menu;

}  // namespace kescfg
