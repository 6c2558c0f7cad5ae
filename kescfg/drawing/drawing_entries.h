// The entries of the Configuration Menu and the Title Block Menu as data: one row a parameter,
// with its prompt and its value row. Each menu's key table names the entry of a parameter as
// enter<P>, and its value rows come from its own table. What an entry accepts is the rule of its
// parameter: a number within bounds, ON or OFF, or any text.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "kescfg/config/param_table.h"
#include "kescfg/drawing/drawing_menus.h"
#include "kescfg/frame/line_editor.h"
#include "kescfg/frame/menu_frame.h"

namespace kescfg {

struct DrawingEntry {
    Param param;
    std::string_view prompt;
    int row;
};

// The nine options of the Configuration Menu, in the order of their value rows.
inline constexpr DrawingEntry kOptions[] = {
    {Param::kPanx, "Enter KESTRIX's X panning rate,  0-19", 1},
    {Param::kPany, "Enter KESTRIX's Y panning rate,  0-19", 2},
    {Param::kRptx, "Enter KESTRIX's X repeat offset, -255 to 255", 3},
    {Param::kRpty, "Enter KESTRIX's Y repeat offset, -255 to 255", 4},
    {Param::kXy, "Enter KESTRIX's XY (Cursor Coordinate Window) parameter,  ON or OFF", 5},
    {Param::kCgrid, "Enter KESTRIX's Cursor GRID parameter,  ON or OFF", 6},
    {Param::kVgrid, "Enter KESTRIX's Visual GRID parameter,  ON or OFF", 7},
    {Param::kWihdr, "Enter KESTRIX's Wire Header parameter,  ON or OFF", 8},
    {Param::kDiag, "Enter KESTRIX's Diagonal LINE parameter,  ON or OFF", 9},
};

// The eight fields of the Title Block Menu, in the order of their value rows.
inline constexpr DrawingEntry kFields[] = {
    {Param::kTitle1, "Enter the F1 parameter,  the drawing name", 1},
    {Param::kTitle2, "Enter the F2 parameter,  the drawing number", 2},
    {Param::kTitle3, "Enter the F3 parameter,  the revision name", 3},
    {Param::kTitle4, "Enter the F4 parameter,  the drawing date", 4},
    {Param::kTitle5, "Enter the F5 parameter, the maximum page number", 5},
    {Param::kTitle6, "Enter the F6 parameter", 6},
    {Param::kTitle7, "Enter the F7 parameter", 7},
    {Param::kTitle8, "Enter the F8 parameter", 8},
};

// The entry of a parameter; one of neither table stops the compilation of the key table.
consteval const DrawingEntry& entry_of(Param p) {
    for (const DrawingEntry& e : kOptions) {
        if (e.param == p) return e;
    }
    for (const DrawingEntry& e : kFields) {
        if (e.param == p) return e;
    }
    throw "no drawing entry";
}

template <Param P>
FunctionKey enter(Editor& ed) {
    constexpr const DrawingEntry& e = entry_of(P);
    return enter_param(ed, e.param, e.prompt, e.row);
}

// The value rows of a table, in its order.
template <std::size_t N>
consteval std::array<ValueRow, N> value_rows(const DrawingEntry (&entries)[N]) {
    std::array<ValueRow, N> rows{};
    for (std::size_t i = 0; i < N; ++i) rows[i] = {entries[i].row, entries[i].param};
    return rows;
}

}  // namespace kescfg
