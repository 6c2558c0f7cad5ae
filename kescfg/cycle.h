// Start-up and the endless cycle of menus.
#pragma once

#include <span>
#include <string_view>

#include "kescfg/frame/editor.h"

namespace kescfg {

// Prepares the screen, installs the handlers and keeps the command-line name, without a ".CFG"
// at its end. args are the arguments after the program's name.
void start_up(Editor& ed, std::span<const std::string_view> args);

// Runs pass after pass of the menus. It never returns: the program ends through QUIT,
// Ctrl-Break or an aborted device error, each of which throws platform::ProgramEnd.
[[noreturn]] void menu_cycle(Editor& ed);

// Runs the Equipment Menu or the File Menu, and the other one of the pair while they hand over.
void run_first_menu(Editor& ed);

}  // namespace kescfg
