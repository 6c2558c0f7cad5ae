/*
 * Describes the File Menu, the counterpart of the Equipment Menu for names that do not end in
 * KESTRA. Both run first_visit on entry, so whichever opens first does the automatic load. It has
 * no value rows to show.
 */
#include "kescfg/shell/first_menus.h"
#include "kescfg/shell/menu_frame.h"

namespace kescfg {

namespace {

constexpr std::uint8_t kStandardResult = 83;  // LOAD or SAVE of a name ending in KESTRA.CFG

constexpr MenuKey kKeys[] = {
    {59, "QUIT", 21, 1, quit_confirm},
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
    .hand_over_on = kStandardResult,
};

}  // namespace

std::uint8_t file_menu(Editor& ed) {
    return run_menu(ed, kFileMenu);
}

}  // namespace kescfg
