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

// The entries behind their keys. Each edits one parameter, shown on the given value row, and
// gives none when a text was accepted and stored, or the function key that ended the input,
// which leaves the parameter as it was.

// Accepts a whole number from low to high with any text after it, stored exactly as typed.
FunctionKey numeric_entry(Editor& ed, Param option, std::string_view prompt, std::int16_t low,
                          std::int16_t high, int row);
// Accepts exactly "ON" or "OFF".
FunctionKey on_off_entry(Editor& ed, Param option, std::string_view prompt, int row);
// Accepts any text.
FunctionKey title_entry(Editor& ed, Param field, std::string_view prompt, int row);

}  // namespace kescfg
