/*
 * Describes the Equipment Menu as data and leaves the work to run_menu. Its hand_over_on is the
 * result that file_result gives for a name not ending in KESTRA; equipment_menu then gives 1, and
 * run_first_menu turns to the File Menu.
 */
#include "kescfg/equipment/equipment_actions.h"
#include "kescfg/params/config_files.h"
#include "kescfg/shell/equipment_screen.h"
#include "kescfg/shell/first_menus.h"

namespace kescfg {

namespace {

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
    .layout = equipment_layout,
    .keys = kKeys,
    .on_enter = first_visit,
    .hand_over_on = kOtherFileResult,
};

}  // namespace

std::uint8_t equipment_menu(Editor& ed) {
    return run_menu(ed, kEquipmentMenu);
}

}  // namespace kescfg
