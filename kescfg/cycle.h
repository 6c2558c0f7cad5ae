// Start-up and the endless cycle of menus.
#pragma once

#include <span>
#include <string_view>

#include "kescfg/equipment/equipment_actions.h"
#include "kescfg/frame/editor.h"
#include "kescfg/lists/list_menus.h"

namespace kescfg {

// What the menus keep beyond one action, each for its own menu: the printer selection's state
// of the Equipment Menu for the whole run, and the halves of the Bill of Materials Menu.
struct MenuStates {
    PrinterSelectionState printer_selection;
    BomMenuState bom_halves;
};

// Prepares the screen, installs the handlers and keeps the command-line name, without a ".CFG"
// at its end. args are the arguments after the program's name.
void start_up(Editor& ed, std::span<const std::string_view> args);

// Runs pass after pass of the menus, with states made afresh for the run. It never returns: the
// program ends through QUIT, Ctrl-Break or an aborted device error, each of which throws
// platform::ProgramEnd.
[[noreturn]] void menu_cycle(Editor& ed);
// The same with the menus' states of the caller, who can watch them.
[[noreturn]] void menu_cycle(Editor& ed, MenuStates& states);

// Runs the Equipment Menu or the File Menu, and the other one of the pair while they hand over.
void run_first_menu(Editor& ed, PrinterSelectionState& printer_selection);

}  // namespace kescfg
