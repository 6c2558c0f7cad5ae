#include "kescfg/equipment/equipment_menu.h"

#include "kescfg/equipment/equipment_actions.h"
#include "kescfg/files/config_files.h"
#include "kescfg/frame/equipment_rows.h"
#include "kescfg/frame/menu_frame.h"
#include "kescfg/frame/quit_confirm.h"

namespace kescfg {

namespace {

const MenuLayout kLayout{
    .title = "Equipment Menu",
    .label1 = "QUIT F1         PRINT F3        GRAPH F5        PLOTC F7        PROMPT F9 ",
    .label2 = "MOUSE F2        PLOTTER F4      LOAD F6         SAVE F8         NEXT F10",
    .clear_labels = false,
    .rows = equipment_rows,
};

// clang-format off
constexpr MenuKey kKeys[] = {
    {59, "QUIT", 21, 1, quit_confirm},
    {60, "MOUSE", 22, 1, enter_mouse},
    {61, "PRINT", 21, 17, select_printer},
    {62, "PLOTTER", 22, 17, enter_plotter},
    {63, "GRAPH", 21, 33, select_graphics},
    {64, "LOAD", 22, 33, load_config, true},
    {65, "PLOTC", 21, 49, enter_plotc},
    {66, "SAVE", 22, 49, save_config, true},
    {67, "PROMPT", 21, 65, enter_prompt},
};
// clang-format on

const Menu kEquipmentMenu{
    .layout = kLayout,
    .keys = kKeys,
    .on_enter = first_visit,
    .hand_over_on = kOtherFileResult,
};

}  // namespace

std::uint8_t equipment_menu(Editor& ed) {
    return run_menu(ed, kEquipmentMenu);
}

void repaint_equipment_menu(Editor& ed) {
    ed.screen.clear_screen();
    paint_menu(ed, kLayout);
}

}  // namespace kescfg
