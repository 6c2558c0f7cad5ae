#include <array>

#include "kescfg/drawing/drawing_menus.h"
#include "kescfg/frame/line_editor.h"
#include "kescfg/frame/menu_frame.h"

namespace kescfg {

namespace {

struct Field {
    Param param;
    std::string_view prompt;
    int row;
};

// The eight fields, in the order of their value rows.
constexpr Field kFields[] = {
    {Param::kF1, "Enter the F1 parameter,  the drawing name", 1},
    {Param::kF2, "Enter the F2 parameter,  the drawing number", 2},
    {Param::kF3, "Enter the F3 parameter,  the revision name", 3},
    {Param::kF4, "Enter the F4 parameter,  the drawing date", 4},
    {Param::kF5, "Enter the F5 parameter, the maximum page number", 5},
    {Param::kF6, "Enter the F6 parameter", 6},
    {Param::kF7, "Enter the F7 parameter", 7},
    {Param::kF8, "Enter the F8 parameter", 8},
};

constexpr const Field& field_of(Param p) {
    for (const Field& f : kFields) {
        if (f.param == p) return f;
    }
    throw "no such field";  // stops the compilation of a key table that names another parameter
}

template <Param P>
std::uint8_t enter_field(Editor& ed) {
    constexpr const Field& f = field_of(P);
    return title_entry(ed, f.param, f.prompt, f.row);
}

constexpr auto kRows = [] {
    std::array<ValueRow, std::size(kFields)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {kFields[i].row, kFields[i].param};
    return rows;
}();

const MenuLayout kLayout{
    .title = "Title Block Menu",
    .label1 = "F1 F1           F3 F3           F5 F5           F7 F7                      ",
    .label2 = "F2 F2           F4 F4           F6 F6           F8 F8           NEXT F10   ",
    .clear_labels = true,
    .rows = kRows,
};

// F9 has no action here.
constexpr MenuKey kKeys[] = {
    {59, "F1", 21, 1, enter_field<Param::kF1>},  {60, "F2", 22, 1, enter_field<Param::kF2>},
    {61, "F3", 21, 17, enter_field<Param::kF3>}, {62, "F4", 22, 17, enter_field<Param::kF4>},
    {63, "F5", 21, 33, enter_field<Param::kF5>}, {64, "F6", 22, 33, enter_field<Param::kF6>},
    {65, "F7", 21, 49, enter_field<Param::kF7>}, {66, "F8", 22, 49, enter_field<Param::kF8>},
};

const Menu kMenu{.layout = kLayout, .keys = kKeys};

}  // namespace

std::uint8_t title_entry(Editor& ed, Param field, std::string_view prompt, int row) {
    return enter_text_param(ed, ed.params[field], prompt, row, key_of(field));
}

std::uint8_t title_block_menu(Editor& ed) {
    return run_menu(ed, kMenu);
}

}  // namespace kescfg
