// The state of kescfg that every layer shares, in one object: the screen, the parameter values,
// the names, the pass counter and the shared edit buffer. main makes one for the run; each test
// makes its own. What a single menu keeps is that menu's own (see run_menu).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "kescfg/config/fixed_text.h"
#include "kescfg/config/param_table.h"
#include "kescfg/frame/screen.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/video.h"

namespace kescfg {

// 2.13 is the editor's own version, one above the launcher's, kept on purpose: not the package's.
inline constexpr std::string_view kBanner = "KESTRA CONFIG PROGRAM  Version 2.13";
inline constexpr std::size_t kEditLimit = 70;  // characters that can be typed into edit_buf

struct Editor {
    Editor(platform::Video& v, platform::Dos& d) : video(v), dos(d), screen(v, d), files(d) {}
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    platform::Video& video;
    platform::Dos& dos;
    Screen screen;
    platform::Files files;

    ParamValues params;
    FixedText<79> config_name;  // the one command-line argument, without ".CFG"
    bool name_given = false;
    FixedText<79> current_name;  // the configuration last loaded or saved, without ".CFG"
    // Counts passes of the menu cycle; equals 1 only until the first automatic load has run.
    // It stops at its top instead of wrapping, so that it can never come back to 1.
    std::uint16_t menu_pass = 0;
    FixedText<79> edit_buf;
    // A message stands on row 23 that the menu clears when it takes the next function key.
    bool note_on_warning_row = false;
    // Each file that a load or SAVE of this run read or wrote, as it was then: SAVE tells from
    // them whether another program has changed a file since.
    std::vector<platform::FileStamp> seen_files;
};

// Adds one to menu_pass, stopping at its largest value.
void count_pass(Editor& ed);

}  // namespace kescfg
