#include "kescfg/params/config_files.h"
#include "kescfg/shell/equipment_screen.h"
#include "kescfg/shell/first_menus.h"

namespace kescfg {

namespace {

constexpr MenuKey kKeys[] = {
    {59, "QUIT", 21, 1, quit_confirm},
    {64, "LOAD", 22, 33, load_config, true},
    {66, "SAVE", 22, 49, save_config, true},
};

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
