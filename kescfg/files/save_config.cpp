#include <algorithm>
#include <cerrno>
#include <cstring>

#include "kescfg/config/config_text.h"
#include "kescfg/files/config_files.h"
#include "kescfg/frame/line_editor.h"

namespace kescfg {

namespace {

using Outcome = platform::Files::Outcome;

// Columns a note on row 23 may take; the last stays free, so that the text cannot wrap.
constexpr std::size_t kNoteMost = 79;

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

// A message on row 23, which stays there until the menu takes its next function key. The text
// is cut at the row's end.
void note(Editor& ed, std::string_view first, std::string_view second = "") {
    std::size_t room = kNoteMost - std::min(first.size(), kNoteMost);
    ed.screen.print_at(kWarningRow, 1, first.substr(0, kNoteMost), second.substr(0, room), true);
    ed.note_on_warning_row = true;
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
                    // Row 23, where the menu's prompt does not write over it at once.
                    note(ed, "SAVE ABORTED");
                    return FunctionKey::kNone;
                }
            }
            outcome = write_file(ed);
        }
        switch (outcome.stage) {
            case Outcome::kDone:
                break;
            case Outcome::kNotCreated:
                report(ed, "COULDN'T OPEN FILE, PRESS ENTER: ", outcome.error);
                continue;
            case Outcome::kNotWritten:
                // The old file is still whole: the new text never replaced it.
                report(ed, "FILE ERROR, PRESS ENTER: ", outcome.error);
                break;
            case Outcome::kPutBack:
                note(ed, "THE OLD CONTENT OF THE FILE IS BACK");
                report(ed, "FILE ERROR, PRESS ENTER: ", outcome.error);
                break;
            case Outcome::kDamaged:
                // edit_buf still holds the file name.
                note(ed, "THE OLD CONTENT COULD NOT BE PUT BACK: CHECK ", ed.edit_buf.view());
                report(ed, "FILE ERROR, PRESS ENTER: ", outcome.error);
                break;
        }
        return file_result(ed);
    }
}

}  // namespace kescfg
