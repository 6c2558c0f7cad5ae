/*
 * Ties F1, F6 and F8 to quitting, loading and saving as constant data, with first_visit as the
 * entry step.
 */
#include "kescfg/files/file_menu.h"

#include "kescfg/files/config_files.h"
#include "kescfg/frame/quit_confirm.h"

namespace kescfg {

namespace {

constexpr MenuKey kKeys[] = {
    {1, "QUIT", quit_confirm},
    {6, "LOAD", load_config},
    {8, "SAVE", save_config},
};

// The labels keep to the frame's grid: LOAD for F6 starts at column 1 + 16 x (5 div 2) = 33.
constexpr MenuLayout kLayout{
    .title = "File Menu",
    .label1 = "QUIT F1                                                                   ",
    .label2 = "                                LOAD F6         SAVE F8         NEXT F10",
    .clear_labels = false,
    .rows = {},
};

}  // namespace

constinit const Menu file_menu{
    .layout = kLayout,
    .keys = kKeys,
    .on_enter = first_visit,
    .hand_over_on = FileKind::kMain,
};

}  // namespace kescfg
