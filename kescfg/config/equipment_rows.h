// The six value rows of the Equipment Menu. A LOAD of the main configuration reprints them
// whatever menu is on screen, and each equipment entry reprints its own, so the list is plain
// data below both.
#pragma once

#include "kescfg/config/param_table.h"
#include "kescfg/config/value_row.h"

namespace kescfg {

inline constexpr ValueRow equipment_rows[] = {
    {1, Param::kPrint},  {2, Param::kGraph},   {3, Param::kPlotc},
    {4, Param::kPrompt}, {5, Param::kPlotter}, {6, Param::kMouse},
};

// The row of an equipment parameter; a parameter of no row stops the compilation.
consteval int equipment_row(Param p) {
    for (const ValueRow& row : equipment_rows) {
        if (row.param == p) return row.row;
    }
    throw "no equipment row";
}

}  // namespace kescfg
