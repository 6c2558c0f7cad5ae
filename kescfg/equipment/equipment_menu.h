// The Equipment Menu: the first menu of each pass for the main configuration. Left with NEXT,
// or handed over to the File Menu when a LOAD or SAVE on it has just handled a configuration of
// another name.
#pragma once

#include "kescfg/equipment/equipment_actions.h"
#include "kescfg/frame/editor.h"
#include "kescfg/frame/menu_frame.h"

namespace kescfg {

// Run with the printer selection's state, which lives for the whole run.
extern const MenuWith<PrinterSelectionState> equipment_menu;

// Paints the whole Equipment Menu screen, without the key prompt, the automatic load or a
// change of menu_pass. The printer and graphics selections end with it, after their own list
// screens.
void repaint_equipment_menu(Editor& ed);

}  // namespace kescfg
