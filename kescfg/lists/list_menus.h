// The library menus and the Bill of Materials Menu, the last three screens of the menu cycle.
// Each runs until the user leaves it with NEXT.
#pragma once

#include "kescfg/frame/menu_frame.h"

namespace kescfg {

// LIBR1 to LIBR6 with INSERT and DELETE; all nine libraries are shown.
extern const Menu library_menu;

// LIBR7 to LIBR9 with INSERT and DELETE; all nine libraries are shown.
extern const Menu library_menu_part2;

// BOM1 to BOM3, each edited as two halves of 70 characters that NEXT joins again.
extern const Menu bom_menu;

}  // namespace kescfg
