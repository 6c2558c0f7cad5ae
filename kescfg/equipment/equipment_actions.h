// The actions behind the equipment keys of the Equipment Menu. Each gives none, or the function
// key that ended its input, which the menu runs next.
#pragma once

#include <cstdint>

#include "kescfg/frame/editor.h"
#include "kescfg/frame/function_key.h"

namespace kescfg {

// What the printer selection keeps for the whole run: the state of the Equipment Menu.
struct PrinterSelectionState {
    // The number last read at the number prompt, accepted or not; a line without a number
    // selects it again.
    std::int32_t last_printer_number = 0;
};

// PRINT F3: the driver directory and a printer from the list; "PRINT=" gets the directory and
// the printer's driver file, which is then looked for. Always runs to its end and gives none.
FunctionKey select_printer(Editor& ed, PrinterSelectionState& state);
// GRAPH F5: an adapter from the list, then its colour parameters; "GRAPH=" gets the adapter's
// code and the colour part.
FunctionKey select_graphics(Editor& ed);
// PLOTTER F4: a text starting with HI, HP or RO.
FunctionKey enter_plotter(Editor& ed);
// PLOTC F7, MOUSE F2 and PROMPT F9: any text the parameter can hold.
FunctionKey enter_plotc(Editor& ed);
FunctionKey enter_mouse(Editor& ed);
FunctionKey enter_prompt(Editor& ed);

}  // namespace kescfg
