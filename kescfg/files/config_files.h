// LOAD and SAVE on the Equipment Menu and the File Menu, and the automatic load of the first
// menu of a run. They give 0, the scan code of a function key that ended the name input, or one
// of the results below, which tell the two menus to hand over to each other.
#pragma once

#include <cstdint>
#include <string_view>

#include "kescfg/frame/editor.h"

namespace kescfg {

inline constexpr std::uint8_t kOtherFileResult = 70;  // 'F': the name does not end in KESTRA.CFG
inline constexpr std::uint8_t kMainFileResult = 83;   // 'S': it does, letter case ignored

std::uint8_t load_config(Editor& ed);
std::uint8_t save_config(Editor& ed);

// The load made once per run, when the first menu is prepared: the configuration named on the
// command line, or KESTRA. A file that does not open is reported, and after a key press the
// values stay as they were: the result is then 0, else that of LOAD.
std::uint8_t auto_load_config(Editor& ed);

// The step both first menus take before they paint: the automatic load on the first visit of
// the run, then the count that ends the first pass.
void first_visit(Editor& ed);

// The prompt for a configuration name at LOAD and SAVE.
inline constexpr std::string_view kConfigNamePrompt =
    "Enter directory path (if required) and config file (no CFG extension)";

// Forms the file name, the name followed by ".CFG", in edit_buf. Gives false when the name
// leaves no room for the extension.
bool form_file_name(Editor& ed, std::string_view name);

// The result for a configuration just loaded or saved under current_name.
std::uint8_t file_result(const Editor& ed);

}  // namespace kescfg
