#include "kescfg/files/file_menu.h"

#include "kescfg/files/config_files.h"
#include "kescfg/frame/menu_frame.h"
#include "kescfg/frame/quit_confirm.h"

namespace kescfg {

namespace {

constexpr MenuKey kKeys[] = {
    {59, "QUIT", 21, 1, quit_confirm},
    {64, "LOAD", 22, 33, load_config, true},
    {66, "SAVE", 22, 49, save_config, true},
};

const MenuLayout kFileLayout{
    .title = "File Menu",
    .label1 = "QUIT F1                                                                   ",
    .label2 = "                                LOAD F6         SAVE F8         NEXT F10",
    .clear_labels = false,
    .rows = {},
};

const Menu kFileMenu{
    .layout = kFileLayout,
    .keys = kKeys,
    .on_enter = first_visit,
    .hand_over_on = kMainFileResult,
};

}  // namespace

std::uint8_t file_menu(Editor& ed) {
    return run_menu(ed, kFileMenu);
}

}  // namespace kescfg
