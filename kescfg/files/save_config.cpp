#include <cerrno>
#include <cstring>

#include "kescfg/config/config_text.h"
#include "kescfg/files/config_files.h"
#include "kescfg/frame/line_editor.h"

namespace kescfg {

namespace {

using Outcome = platform::Files::Outcome;

// Writes the values to the file named in edit_buf.
Outcome write_file(Editor& ed) {
    std::array<char, kConfigTextMost> text;
    std::size_t size = write_config_text(ed.params, text);
    return ed.files.replace_text(ed.edit_buf.view(), {text.data(), size});
}

// A failure on row 24, with the system's description of the error, and one key press.
void report(Editor& ed, std::string_view message, int error) {
    ed.screen.print_at(kPromptRow, 1, "", "", true);
    ed.screen.print_at(kPromptRow, 1, message, std::strerror(error), false);
    wait_key_press(ed);
}

}  // namespace

FileResult save_config(Editor& ed) {
    Screen& s = ed.screen;
    for (;;) {
        if (FunctionKey key = ask_config_name(ed); key != FunctionKey::kNone) return key;

        Outcome outcome{Outcome::kNotCreated, ENAMETOOLONG};
        if (form_file_name(ed, ed.current_name.view())) {
            if (ed.files.exists(ed.edit_buf.view())) {
                s.print_at(kPromptRow, 1,
                           "FILE ALREADY EXISTS   -Press <SPACE> to overwrite else press any key",
                           "", true);
                if (wait_key_press(ed) != ' ') {
                    s.print_at(kPromptRow, 1, "SAVE ABORTED", "", true);
                    return FunctionKey::kNone;
                }
            }
            outcome = write_file(ed);
        }
        if (outcome.stage == Outcome::kNotCreated) {
            report(ed, "COULDN'T OPEN FILE, PRESS ENTER: ", outcome.error);
            continue;
        }
        // The old file is still whole after a failed write: the new text never replaced it.
        if (outcome.stage == Outcome::kNotWritten)
            report(ed, "FILE ERROR, PRESS ENTER: ", outcome.error);
        return file_result(ed);
    }
}

}  // namespace kescfg
