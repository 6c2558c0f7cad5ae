// The library menus and the Bill of Materials Menu, the last three screens of the menu cycle.
// Each runs until the user leaves it with NEXT.
#pragma once

#include <array>

#include "kescfg/config/fixed_text.h"
#include "kescfg/frame/menu_frame.h"

namespace kescfg {

// LIBR1 to LIBR6 with INSERT and DELETE; all nine libraries are shown.
extern const Menu library_menu;

// LIBR7 to LIBR9 with INSERT and DELETE; all nine libraries are shown.
extern const Menu library_menu_part2;

// The state of the Bill of Materials Menu: the halves of BOM1 to BOM3, made afresh from the
// values each time the menu is entered and valid until it is left.
struct BomMenuState {
    std::array<FixedText<79>, 3> bom_first;
    std::array<FixedText<79>, 3> bom_last;
};

// BOM1 to BOM3, each edited as two halves of 70 characters that NEXT joins again.
extern const MenuWith<BomMenuState> bom_menu;

}  // namespace kescfg
