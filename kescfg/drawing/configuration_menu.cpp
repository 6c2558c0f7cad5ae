#include <array>

#include "kescfg/drawing/drawing_menus.h"
#include "kescfg/frame/line_editor.h"
#include "kescfg/frame/menu_frame.h"
#include "kescfg/frame/number_text.h"

namespace kescfg {

namespace {

enum class Kind { kNumber, kSwitch };

struct Option {
    Param param;
    Kind kind;
    std::string_view prompt;
    std::int16_t low;
    std::int16_t high;
    int row;
};

// The nine options, in the order of their value rows.
constexpr Option kOptions[] = {
    {Param::kPanx, Kind::kNumber, "Enter KESTRIX's X panning rate,  0-19", 0, 19, 1},
    {Param::kPany, Kind::kNumber, "Enter KESTRIX's Y panning rate,  0-19", 0, 19, 2},
    {Param::kRptx, Kind::kNumber, "Enter KESTRIX's X repeat offset, -255 to 255", -255, 255, 3},
    {Param::kRpty, Kind::kNumber, "Enter KESTRIX's Y repeat offset, -255 to 255", -255, 255, 4},
    {Param::kXy, Kind::kSwitch,
     "Enter KESTRIX's XY (Cursor Coordinate Window) parameter,  ON or OFF", 0, 0, 5},
    {Param::kCgrid, Kind::kSwitch, "Enter KESTRIX's Cursor GRID parameter,  ON or OFF", 0, 0, 6},
    {Param::kVgrid, Kind::kSwitch, "Enter KESTRIX's Visual GRID parameter,  ON or OFF", 0, 0, 7},
    {Param::kWihdr, Kind::kSwitch, "Enter KESTRIX's Wire Header parameter,  ON or OFF", 0, 0, 8},
    {Param::kDiag, Kind::kSwitch, "Enter KESTRIX's Diagonal LINE parameter,  ON or OFF", 0, 0, 9},
};

constexpr const Option& option_of(Param p) {
    for (const Option& o : kOptions) {
        if (o.param == p) return o;
    }
    throw "no such option";  // stops the compilation of a key table that names another parameter
}

template <Param P>
std::uint8_t enter_option(Editor& ed) {
    constexpr const Option& o = option_of(P);
    if constexpr (o.kind == Kind::kNumber) {
        return numeric_entry(ed, o.param, o.prompt, o.low, o.high, o.row);
    } else {
        return on_off_entry(ed, o.param, o.prompt, o.row);
    }
}

constexpr auto kRows = [] {
    std::array<ValueRow, std::size(kOptions)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {kOptions[i].row, kOptions[i].param};
    return rows;
}();

// The first label line says WIDHR, while F1 lights up WIHDR, the key of its option.
const MenuLayout kLayout{
    .title = "Configuration Menu",
    .label1 = "WIDHR F1        PANX F3         PANY F5         RPTX F7         RPTY F9    ",
    .label2 = "DIAG F2         XY F4           CGRID F6        VGRID F8        NEXT F10   ",
    .clear_labels = true,
    .rows = kRows,
};

constexpr MenuKey kKeys[] = {
    {59, "WIHDR", 21, 1, enter_option<Param::kWihdr>},
    {60, "DIAG", 22, 1, enter_option<Param::kDiag>},
    {61, "PANX", 21, 17, enter_option<Param::kPanx>},
    {62, "XY", 22, 17, enter_option<Param::kXy>},
    {63, "PANY", 21, 33, enter_option<Param::kPany>},
    {64, "CGRID", 22, 33, enter_option<Param::kCgrid>},
    {65, "RPTX", 21, 49, enter_option<Param::kRptx>},
    {66, "VGRID", 22, 49, enter_option<Param::kVgrid>},
    {67, "RPTY", 21, 65, enter_option<Param::kRpty>},
};

const Menu kMenu{.layout = kLayout, .keys = kKeys};

}  // namespace

std::uint8_t numeric_entry(Editor& ed, Param option, std::string_view prompt, std::int16_t low,
                           std::int16_t high, int row) {
    return enter_checked_param(ed, ed.params[option], prompt, row, key_of(option),
                               [&](std::string_view text) {
                                   std::optional<std::int32_t> n = read_number(text);
                                   return n && *n >= low && *n <= high;
                               });
}

std::uint8_t on_off_entry(Editor& ed, Param option, std::string_view prompt, int row) {
    return enter_checked_param(ed, ed.params[option], prompt, row, key_of(option),
                               [](std::string_view text) { return text == "ON" || text == "OFF"; });
}

std::uint8_t configuration_menu(Editor& ed) {
    return run_menu(ed, kMenu);
}

}  // namespace kescfg
