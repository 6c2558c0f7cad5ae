// What the Equipment Menu shows. The printer and graphics selections repaint it after their own
// list screens, so its layout lives apart from its key table.
#pragma once

#include "kescfg/shell/editor.h"
#include "kescfg/shell/menu_frame.h"

namespace kescfg {

extern const MenuLayout equipment_layout;

// Paints the whole Equipment Menu screen, without the key prompt, the automatic load or a
// change of menu_pass.
void repaint_equipment_menu(Editor& ed);

}  // namespace kescfg
