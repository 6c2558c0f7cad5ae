// The library menus and the Bill of Materials Menu, the last three screens of the menu cycle.
// Each gives 0 when the user leaves it with NEXT.
#pragma once

#include <cstdint>

#include "kescfg/frame/editor.h"

namespace kescfg {

// LIBR1 to LIBR6 with INSERT and DELETE; all nine libraries are shown.
std::uint8_t library_menu(Editor& ed);

// LIBR7 to LIBR9 with INSERT and DELETE; all nine libraries are shown.
std::uint8_t library_menu_part2(Editor& ed);

// BOM1 to BOM3, each edited as two halves of 70 characters that NEXT joins again.
std::uint8_t bom_menu(Editor& ed);

}  // namespace kescfg
