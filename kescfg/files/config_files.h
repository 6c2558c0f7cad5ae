// LOAD and SAVE on the Equipment Menu and the File Menu, and the automatic load of the first
// menu of a run. They give the function key that ended the name input, or the kind of the
// configuration they handled, on which the two menus hand over to each other.
#pragma once

#include <string_view>

#include "kescfg/frame/editor.h"
#include "kescfg/frame/menu_frame.h"

namespace kescfg {

FileResult load_config(Editor& ed);
FileResult save_config(Editor& ed);

// The load made once per run, when the first menu is prepared: the configuration named on the
// command line, or KESTRA. A file that does not open is reported, and after a key press the
// values stay as they were: the result is then none, else that of LOAD.
FileResult auto_load_config(Editor& ed);

// The step both first menus take before they paint: the automatic load on the first visit of
// the run, then the count that ends the first pass.
void first_visit(Editor& ed);

// The prompt for a configuration name at LOAD and SAVE.
inline constexpr std::string_view kConfigNamePrompt =
    "Enter directory path (if required) and config file (no CFG extension)";

// Asks on row 24 for a configuration name, offering current_name for editing; the name typed,
// without a ".CFG" at its end, becomes current_name. Gives the function key that ended the input
// instead, which leaves current_name as it was.
FunctionKey ask_config_name(Editor& ed);

// The kind of the configuration just loaded or saved under current_name.
FileKind file_result(const Editor& ed);

// Keeps the stamp of a file just read or written, in place of the one kept of it before.
void remember_file(Editor& ed, platform::FileStamp stamp);

// True when a load or SAVE of this run read or wrote the file at the stamp's place and the file
// is no longer as it was then.
bool changed_since_seen(const Editor& ed, const platform::FileStamp& now);

}  // namespace kescfg
