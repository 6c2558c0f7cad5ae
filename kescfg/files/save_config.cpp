#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "kescfg/config_file/config_file.h"
#include "kescfg/config_file/config_name.h"
#include "kescfg/config_file/save_failures.h"
#include "kescfg/files/config_files.h"
#include "kescfg/frame/line_editor.h"

namespace kescfg {

namespace {

using Outcome = platform::Files::Outcome;

// Columns a note on row 23 may take; the last stays free, so that the text cannot wrap.
constexpr std::size_t kNoteMost = 79;

// A failure on row 24, with the system's description of the error, and one key press.
void report(Editor& ed, std::string_view message, int error) {
    ed.screen.clear_row(kPromptRow);
    ed.screen.print_line(kPromptRow, message, platform::error_text(error), false);
    wait_key_press(ed);
}

// A message on row 23, which stays there until the menu takes its next function key. The text
// is cut at the row's end.
void note(Editor& ed, std::string_view first, std::string_view second = "") {
    std::size_t room = kNoteMost - std::min(first.size(), kNoteMost);
    ed.screen.print_line(kWarningRow, first.substr(0, kNoteMost), second.substr(0, room));
    ed.note_on_warning_row = true;
}

// Asks before an existing file is replaced, telling when another program has changed it since
// this run read or wrote it, then writes the file under its lock. A file that changes while the
// question is up is asked about again, so that nothing is replaced unseen. Gives nothing when
// the user keeps the file.
std::optional<Outcome> ask_and_write(Editor& ed, std::string_view file_name) {
    Screen& s = ed.screen;
    for (;;) {
        platform::FileStamp asked = ed.files.stamp(file_name);
        if (ed.files.exists(file_name)) {
            bool changed = changed_since_seen(ed, asked);
            if (changed) note(ed, "FILE CHANGED BY ANOTHER PROGRAM SINCE IT WAS LOADED");
            s.print_line(kPromptRow,
                         "FILE ALREADY EXISTS   -Press <SPACE> to overwrite else press any key");
            if (wait_key_press(ed) != ' ') {
                // Row 23, where the menu's prompt does not write over it at once.
                note(ed, "SAVE ABORTED");
                return std::nullopt;
            }
            if (changed) {
                s.clear_row(kWarningRow);
                ed.note_on_warning_row = false;
            }
        }
        std::optional<platform::FileLock> lock = lock_config_file(ed.files, file_name);
        if (!lock) return lock_failure(errno);
        if (ed.files.stamp(file_name) != asked) continue;
        Outcome outcome = write_config_file(ed.files, file_name, ed.params);
        if (outcome.stage != Outcome::kNotCreated) remember_file(ed, ed.files.stamp(file_name));
        return outcome;
    }
}

}  // namespace

FileResult save_config(Editor& ed) {
    for (;;) {
        if (FunctionKey key = ask_config_name(ed); key != FunctionKey::kNone) return key;

        Outcome outcome{Outcome::kNotCreated, ENAMETOOLONG};
        std::optional<std::string> file_name = config_file_name(ed.current_name.view());
        if (file_name) {
            std::optional<Outcome> written = ask_and_write(ed, *file_name);
            if (!written) return FunctionKey::kNone;
            outcome = *written;
        }
        if (outcome.stage != Outcome::kDone) {
            const SaveFailureText& told = save_failure_text(outcome.stage);
            if (!told.note.empty())
                note(ed, told.note, told.note_names_file ? file_name.value_or("") : "");
            report(ed, told.message, outcome.error);
            // Nothing was written, so the name is asked for again; after a failed write the old
            // file is whole, back, or named on row 23, and there is no retry.
            if (outcome.stage == Outcome::kNotCreated) continue;
        }
        return file_result(ed);
    }
}

}  // namespace kescfg
