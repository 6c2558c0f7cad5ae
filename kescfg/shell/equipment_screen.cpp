/*
 * Holds the one layout that the menu, its repaint and load_config share. load_config prints the
 * loaded values by the same row table, so moving a value there moves it in both places.
 */
#include "kescfg/shell/equipment_screen.h"

namespace kescfg {

namespace {

constexpr ValueRow kRows[] = {
    {1, Param::kPrint},  {2, Param::kGraph},   {3, Param::kPlotc},
    {4, Param::kPrompt}, {5, Param::kPlotter}, {6, Param::kMouse},
};

}  // namespace

const MenuLayout equipment_layout{
    .title = "Equipment Menu",
    .label1 = "QUIT F1         PRINT F3        GRAPH F5        PLOTC F7        PROMPT F9 ",
    .label2 = "MOUSE F2        PLOTTER F4      LOAD F6         SAVE F8         NEXT F10",
    .clear_labels = false,
    .rows = kRows,
};

void repaint_equipment_menu(Editor& ed) {
    ed.screen.clear_screen();
    paint_menu(ed, equipment_layout);
}

}  // namespace kescfg
