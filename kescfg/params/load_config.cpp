/*
 * Loads a configuration by name: on the first pass the name comes from the start of the run, later
 * the user types it. Either way the name goes into current_name, form_file_name builds the file
 * name in edit_buf, and read_file takes it from there, so that order must hold.
 */
#include <array>

#include "kescfg/params/config_files.h"
#include "kescfg/params/config_text.h"
#include "kescfg/shell/equipment_screen.h"
#include "kescfg/shell/line_editor.h"

namespace kescfg {

namespace {

// Reads the file named in edit_buf into the values. Gives false when it does not open; then no
// value changes.
bool read_file(Editor& ed) {
    std::array<char, kConfigTextLimit> text;
    std::optional<std::size_t> size = ed.files.read_text(ed.edit_buf.view(), text);
    if (!size) return false;
    read_config_text({text.data(), *size}, ed.params);
    return true;
}

}  // namespace

bool form_file_name(Editor& ed, std::string_view name) {
    constexpr std::string_view kExtension = ".CFG";
    // Checked before edit_buf is touched, so a name that is too long leaves the buffer as it was.
    if (name.size() + kExtension.size() > decltype(ed.edit_buf)::kCapacity) return false;
    ed.edit_buf.assign(name);
    ed.edit_buf.append(kExtension);
    return true;
}

std::uint8_t file_result(const Editor& ed) {
    // The file name ends in KESTRA.CFG exactly when the name ends in KESTRA.
    return ends_in_product_word(ed.current_name.view()) ? kMainFileResult : kOtherFileResult;
}

std::uint8_t load_config(Editor& ed) {
    Screen& s = ed.screen;
    if (ed.menu_pass == 1) {
        ed.current_name.assign(ed.name_given ? ed.config_name.view() : "KESTRA");
        if (!form_file_name(ed, ed.current_name.view()) || !read_file(ed)) {
            s.print_at(24, 1, ed.current_name.view(), ".CFG  FILE NOT FOUND, PRESS ENTER", true);
            wait_key_press(ed);
            return 0;
        }
    } else {
        ed.edit_buf.assign(ed.current_name.view());
        for (;;) {
            s.print_at(24, 1, kConfigNamePrompt, "", true);
            // A non-zero key leaves at once, before current_name changes, and is returned in place
            // of a file result.
            if (std::uint8_t key = edit_line(ed, false)) return key;
            ed.current_name.assign(ed.edit_buf.view());
            if (form_file_name(ed, ed.current_name.view()) && read_file(ed)) break;
            s.print_at(24, 1, "FILE NOT FOUND, PRESS ENTER", "", true);
            wait_key_press(ed);
            // edit_buf may now hold the name with its extension; offering that again would make
            // the next try look for NAME.CFG.CFG.
            ed.edit_buf.assign(ed.current_name.view());
        }
    }
    std::uint8_t result = file_result(ed);
    if (result == kMainFileResult) {
        for (const ValueRow& row : equipment_layout.rows)
            s.print_at(row.row, 1, key_of(row.param), ed.params.get(row.param), true);
    }
    return result;
}

}  // namespace kescfg
