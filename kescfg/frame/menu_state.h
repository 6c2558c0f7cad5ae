// What single menus keep between their steps. The program state object owns one of each, so
// that every run, and every test, starts them afresh.
#pragma once

#include <array>
#include <cstdint>

#include "kescfg/config/fixed_text.h"

namespace kescfg {

// The printer selection of the Equipment Menu.
struct PrinterSelectionState {
    // The number last read at the number prompt, accepted or not; a line without a number
    // selects it again. It lives for the whole run.
    std::int32_t last_printer_number = 0;
};

// The Bill of Materials Menu: the halves of BOM1 to BOM3, valid while the menu is shown.
struct BomMenuState {
    std::array<FixedText<79>, 3> bom_first;
    std::array<FixedText<79>, 3> bom_last;
};

}  // namespace kescfg
