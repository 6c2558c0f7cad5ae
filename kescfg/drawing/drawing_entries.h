// The entries of the Configuration Menu and the Title Block Menu as data: one row a parameter,
// with its kind of entry, its prompt and its value row. Each menu's key table names the entry of
// a parameter as enter<P>, and its value rows come from its own table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kescfg/config/param_table.h"
#include "kescfg/drawing/drawing_menus.h"
#include "kescfg/frame/menu_frame.h"

namespace kescfg {

enum class EntryKind { kNumber, kSwitch, kText };

struct DrawingEntry {
    Param param;
    EntryKind kind;
    std::string_view prompt;
    int row;
    std::int16_t low = 0;  // the bounds of a number
    std::int16_t high = 0;
};

// The nine options of the Configuration Menu, in the order of their value rows.
inline constexpr DrawingEntry kOptions[] = {
    {Param::kPanx, EntryKind::kNumber, "Enter KESTRIX's X panning rate,  0-19", 1, 0, 19},
    {Param::kPany, EntryKind::kNumber, "Enter KESTRIX's Y panning rate,  0-19", 2, 0, 19},
    {Param::kRptx, EntryKind::kNumber, "Enter KESTRIX's X repeat offset, -255 to 255", 3, -255,
     255},
    {Param::kRpty, EntryKind::kNumber, "Enter KESTRIX's Y repeat offset, -255 to 255", 4, -255,
     255},
    {Param::kXy, EntryKind::kSwitch,
     "Enter KESTRIX's XY (Cursor Coordinate Window) parameter,  ON or OFF", 5},
    {Param::kCgrid, EntryKind::kSwitch, "Enter KESTRIX's Cursor GRID parameter,  ON or OFF", 6},
    {Param::kVgrid, EntryKind::kSwitch, "Enter KESTRIX's Visual GRID parameter,  ON or OFF", 7},
    {Param::kWihdr, EntryKind::kSwitch, "Enter KESTRIX's Wire Header parameter,  ON or OFF", 8},
    {Param::kDiag, EntryKind::kSwitch, "Enter KESTRIX's Diagonal LINE parameter,  ON or OFF", 9},
};

// The eight fields of the Title Block Menu, in the order of their value rows.
inline constexpr DrawingEntry kFields[] = {
    {Param::kF1, EntryKind::kText, "Enter the F1 parameter,  the drawing name", 1},
    {Param::kF2, EntryKind::kText, "Enter the F2 parameter,  the drawing number", 2},
    {Param::kF3, EntryKind::kText, "Enter the F3 parameter,  the revision name", 3},
    {Param::kF4, EntryKind::kText, "Enter the F4 parameter,  the drawing date", 4},
    {Param::kF5, EntryKind::kText, "Enter the F5 parameter, the maximum page number", 5},
    {Param::kF6, EntryKind::kText, "Enter the F6 parameter", 6},
    {Param::kF7, EntryKind::kText, "Enter the F7 parameter", 7},
    {Param::kF8, EntryKind::kText, "Enter the F8 parameter", 8},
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
    if constexpr (e.kind == EntryKind::kNumber) {
        return numeric_entry(ed, e.param, e.prompt, e.low, e.high, e.row);
    } else if constexpr (e.kind == EntryKind::kSwitch) {
        return on_off_entry(ed, e.param, e.prompt, e.row);
    } else {
        return title_entry(ed, e.param, e.prompt, e.row);
    }
}

// The value rows of a table, in its order.
template <std::size_t N>
consteval std::array<ValueRow, N> value_rows(const DrawingEntry (&entries)[N]) {
    std::array<ValueRow, N> rows{};
    for (std::size_t i = 0; i < N; ++i) rows[i] = {entries[i].row, entries[i].param};
    return rows;
}

}  // namespace kescfg
