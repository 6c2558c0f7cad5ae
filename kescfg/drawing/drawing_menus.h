// The two menus of the drawing editor's settings: the Configuration Menu (panning rates, repeat
// offsets and five switches) and the Title Block Menu (fields F1 to F8). Each runs until NEXT
// and gives 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "kescfg/config/param_table.h"
#include "kescfg/frame/editor.h"

namespace kescfg {

std::uint8_t configuration_menu(Editor& ed);
std::uint8_t title_block_menu(Editor& ed);

// The entries behind their keys. Each edits one parameter, shown on the given value row, and
// gives 0 when a text was accepted and stored, or the scan code of the function key that ended
// the input, which leaves the parameter as it was.

// Accepts a whole number from low to high with any text after it, stored exactly as typed.
std::uint8_t numeric_entry(Editor& ed, Param option, std::string_view prompt, std::int16_t low,
                           std::int16_t high, int row);
// Accepts exactly "ON" or "OFF".
std::uint8_t on_off_entry(Editor& ed, Param option, std::string_view prompt, int row);
// Accepts any text.
std::uint8_t title_entry(Editor& ed, Param field, std::string_view prompt, int row);

}  // namespace kescfg
