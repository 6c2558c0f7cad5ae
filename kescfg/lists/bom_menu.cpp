#include <cstddef>
#include <string_view>

#include "kescfg/frame/line_editor.h"
#include "kescfg/lists/bom_halves.h"
#include "kescfg/lists/list_menus.h"

namespace kescfg {

namespace {

constexpr Param kLines[] = {Param::kBom1, Param::kBom2, Param::kBom3};

// One of the six halves: BOM1 to BOM3 (line 0 to 2), first or last, and how it is shown.
struct Half {
    std::size_t line;
    bool last;
    int row;
    std::string_view key;
    std::string_view prompt;
};

constexpr Half kHalves[] = {
    {0, false, 1,
     "BOM1=", "Enter the first 70 characters of the BOM1 parameter,  the BOM heading line"},
    {0, true, 2,
     "BOM1+=", "Enter the last 70 characters of the BOM1 parameter,  the BOM heading line"},
    {1, false, 3,
     "BOM2=", "Enter the first 70 characters of the BOM2 parameter, the BOM column identifier"},
    {1, true, 4,
     "BOM2+=", "Enter the last 70 characters of the BOM2 parameter, the BOM column identifier"},
    {2, false, 5,
     "BOM3=", "Enter the first 70 characters of the BOM3 parameter, the BOM column fields"},
    {2, true, 6,
     "BOM3+=", "Enter the last 70 characters of the BOM3 parameter, the BOM column fields"},
};

FixedText<79>& half_text(BomMenuState& halves, const Half& h) {
    return h.last ? halves.bom_last[h.line] : halves.bom_first[h.line];
}

void split_bom(Editor& ed, BomMenuState& halves) {
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        split_halves(ed.params.get(kLines[i]), halves.bom_first[i].ref(), halves.bom_last[i].ref());
    }
}

void join_bom(Editor& ed, BomMenuState& halves) {
    for (std::size_t i = 0; i < std::size(kLines); ++i) {
        join_halves(halves.bom_first[i].view(), halves.bom_last[i].view(), ed.params[kLines[i]]);
    }
}

// The halves are no parameters, so the menu shows them itself: split first, then rows 1 to 6
// on the cleared screen, before the frame paints the rest.
void enter_bom_menu(Editor& ed, BomMenuState& halves) {
    split_bom(ed, halves);
    for (const Half& h : kHalves)
        ed.screen.print_line(h.row, h.key, half_text(halves, h).view(), false);
}

// enter_bom1 to enter_bom3_plus: the common entry, on a half instead of a value.
template <std::size_t I>
FunctionKey enter_half(Editor& ed, BomMenuState& halves) {
    const Half& h = kHalves[I];
    return enter_text_param(ed, half_text(halves, h).ref(), h.prompt, h.row, h.key);
}

// NEXT stands two columns left of the label grid here.
constexpr MenuLayout kLayout{
    .title = "Bill of Materials Menu",
    .label1 = "BOM1  F1        BOM2  F3        BOM3  F5                                  ",
    .label2 = "BOM1+ F2        BOM2+ F4        BOM3+ F6                      NEXT F10   ",
    .clear_labels = true,
    .rows = {},
};

constexpr MenuKeyWith<BomMenuState> kKeys[] = {
    {1, "BOM1", enter_half<0>},  {2, "BOM1+", enter_half<1>}, {3, "BOM2", enter_half<2>},
    {4, "BOM2+", enter_half<3>}, {5, "BOM3", enter_half<4>},  {6, "BOM3+", enter_half<5>},
};

}  // namespace

constinit const MenuWith<BomMenuState> bom_menu{
    .layout = kLayout,
    .keys = kKeys,
    .on_enter = enter_bom_menu,
    .on_next = join_bom,
};

}  // namespace kescfg
