// QUIT: the confirmation that ends the program, or stays with the function key pressed.
#pragma once

#include "kescfg/frame/editor.h"
#include "kescfg/frame/function_key.h"

namespace kescfg {

// Asks for confirmation on rows 23 to 25. Enter ends the program with code 0; a function key
// goes back to the menu, which runs it.
FunctionKey quit_confirm(Editor& ed);

}  // namespace kescfg
