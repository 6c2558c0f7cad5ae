#include "kescfg/shell/equipment_screen.h"
#include "kescfg/shell/first_menus.h"

namespace kescfg {

namespace {

constexpr std::uint8_t kFileResult = 70;  // LOAD or SAVE of a name not ending in KESTRA.CFG

constexpr MenuKey kKeys[] = {
    {59, "QUIT", 21, 1, quit_confirm},
};

const Menu kEquipmentMenu{
    .layout = equipment_layout,
    .keys = kKeys,
    .on_enter = first_visit,
    .hand_over_on = kFileResult,
};

}  // namespace

std::uint8_t equipment_menu(Editor& ed) {
    return run_menu(ed, kEquipmentMenu);
}

}  // namespace kescfg
