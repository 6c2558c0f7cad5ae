#include "kescfg/drawing/drawing_entries.h"
#include "kescfg/drawing/drawing_menus.h"

namespace kescfg {

namespace {

constexpr auto kRows = value_rows(kOptions);

constexpr MenuLayout kLayout{
    .title = "Configuration Menu",
    .label1 = "WIDHR F1        PANX F3         PANY F5         RPTX F7         RPTY F9    ",
    .label2 = "DIAG F2         XY F4           CGRID F6        VGRID F8        NEXT F10   ",
    .clear_labels = true,
    .rows = kRows,
};

// The first label line says WIDHR while F1 lights up WIHDR, the key of its option. Both are
// deliberate: it is the screen users know, on which the first use of F1 turns the label into
// WIHDR until the menu is painted again.
constexpr MenuKey kKeys[] = {
    {1, "WIHDR", enter<Param::kWihdr>}, {2, "DIAG", enter<Param::kDiag>},
    {3, "PANX", enter<Param::kPanx>},   {4, "XY", enter<Param::kXy>},
    {5, "PANY", enter<Param::kPany>},   {6, "CGRID", enter<Param::kCgrid>},
    {7, "RPTX", enter<Param::kRptx>},   {8, "VGRID", enter<Param::kVgrid>},
    {9, "RPTY", enter<Param::kRpty>},
};

}  // namespace

constinit const Menu configuration_menu{.layout = kLayout, .keys = kKeys};

}  // namespace kescfg
