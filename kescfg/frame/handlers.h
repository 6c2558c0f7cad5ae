// The Ctrl-Break and device-error handlers, which the platform calls from inside its services.
#pragma once

#include "kescfg/frame/editor.h"

namespace kescfg {

void install_handlers(Editor& ed);

// Ends the program with code 1 after setting the start's video mode again.
[[noreturn]] void break_handler(Editor& ed);

// Asks on row 23 whether to retry, ignore or abort a failed device access. I or i gives 0, to
// ignore; A or a ends the program with code 1; any other key gives 1, to retry.
int device_error_handler(Editor& ed);

}  // namespace kescfg
