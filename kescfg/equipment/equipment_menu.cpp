/*
 * Sets up the Equipment Menu as constant data: labels, value rows and the action behind each of F1
 * to F9. The menu frame runs it with the printer selection's state, and the selections call the
 * repaint function below when they are done.
 */
#include "kescfg/equipment/equipment_menu.h"

#include "kescfg/config/equipment_rows.h"
#include "kescfg/equipment/equipment_actions.h"
#include "kescfg/files/config_files.h"
#include "kescfg/frame/quit_confirm.h"

namespace kescfg {

namespace {

constexpr MenuLayout kLayout{
    .title = "Equipment Menu",
    .label1 = "QUIT F1         PRINT F3        GRAPH F5        PLOTC F7        PROMPT F9 ",
    .label2 = "MOUSE F2        PLOTTER F4      LOAD F6         SAVE F8         NEXT F10",
    .clear_labels = false,
    .rows = equipment_rows,
};

constexpr MenuKeyWith<PrinterSelectionState> kKeys[] = {
    {1, "QUIT", quit_confirm},     {2, "MOUSE", enter_mouse},     {3, "PRINT", select_printer},
    {4, "PLOTTER", enter_plotter}, {5, "GRAPH", select_graphics}, {6, "LOAD", load_config},
    {7, "PLOTC", enter_plotc},     {8, "SAVE", save_config},      {9, "PROMPT", enter_prompt},
};

}  // namespace

constinit const MenuWith<PrinterSelectionState> equipment_menu{
    .layout = kLayout,
    .keys = kKeys,
    .on_enter = first_visit,
    .hand_over_on = FileKind::kOther,
};

void repaint_equipment_menu(Editor& ed) {
    // A list screen reaches below the six value rows, so it must be cleared before the menu is
    // painted over it.
    ed.screen.clear_screen();
    paint_menu(ed, kLayout);
}

}  // namespace kescfg
