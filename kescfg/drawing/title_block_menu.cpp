/*
 * Builds the Title Block Menu from constant tables: value rows, labels and a key table that leads
 * F1 to F8 to the entries of their fields.
 */
#include "kescfg/drawing/drawing_entries.h"
#include "kescfg/drawing/drawing_menus.h"

namespace kescfg {

namespace {

// Each entry takes its row from the same table, so a stored value is reprinted on the row where
// the menu painted it.
constexpr auto kRows = value_rows(kFields);

constexpr MenuLayout kLayout{
    .title = "Title Block Menu",
    .label1 = "F1 F1           F3 F3           F5 F5           F7 F7                      ",
    .label2 = "F2 F2           F4 F4           F6 F6           F8 F8           NEXT F10   ",
    .clear_labels = true,
    .rows = kRows,
};

// F9 has no action here.
constexpr MenuKey kKeys[] = {
    {1, "F1", enter<Param::kTitle1>}, {2, "F2", enter<Param::kTitle2>},
    {3, "F3", enter<Param::kTitle3>}, {4, "F4", enter<Param::kTitle4>},
    {5, "F5", enter<Param::kTitle5>}, {6, "F6", enter<Param::kTitle6>},
    {7, "F7", enter<Param::kTitle7>}, {8, "F8", enter<Param::kTitle8>},
};

}  // namespace

constinit const Menu title_block_menu{.layout = kLayout, .keys = kKeys};

}  // namespace kescfg
