// The actions behind the equipment keys of the Equipment Menu. Each gives 0, or the scan code of
// the function key that ended its input, which the menu runs next.
#pragma once

#include <cstdint>

#include "kescfg/frame/editor.h"

namespace kescfg {

// PRINT F3: the driver directory and a printer from the list; "PRINT=" gets the directory and
// the printer's driver file, which is then looked for. Always runs to its end and gives 0.
std::uint8_t select_printer(Editor& ed);
// GRAPH F5: an adapter from the list, then its colour parameters; "GRAPH=" gets the adapter's
// code and the colour part.
std::uint8_t select_graphics(Editor& ed);
// PLOTTER F4: a text starting with HI, HP or RO.
std::uint8_t enter_plotter(Editor& ed);
// PLOTC F7, MOUSE F2 and PROMPT F9: any text the parameter can hold.
std::uint8_t enter_plotc(Editor& ed);
std::uint8_t enter_mouse(Editor& ed);
std::uint8_t enter_prompt(Editor& ed);

}  // namespace kescfg
