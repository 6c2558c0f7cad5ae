// The two menus of the drawing editor's settings: the Configuration Menu (panning rates, repeat
// offsets and five switches) and the Title Block Menu (fields F1 to F8). Each runs until NEXT.
#pragma once

#include <cstdint>
#include <string_view>

#include "kescfg/config/param_table.h"
#include "kescfg/frame/editor.h"
#include "kescfg/frame/menu_frame.h"

namespace kescfg {

extern const Menu configuration_menu;
extern const Menu title_block_menu;

}  // namespace kescfg
