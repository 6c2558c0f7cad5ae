#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "kescfg/config/equipment_rows.h"
#include "kescfg/config_file/config_file.h"
#include "kescfg/config_file/config_name.h"
#include "kescfg/files/config_files.h"
#include "kescfg/frame/line_editor.h"

namespace kescfg {

namespace {

// Reads the file of current_name, with ".CFG", into the values. Gives false when the name is
// too long or the file does not open; then no value changes. What the file was just before it
// was read is kept, so that a change between the two counts as one that SAVE was not shown.
bool read_current_file(Editor& ed) {
    std::optional<std::string> file_name = config_file_name(ed.current_name.view());
    if (!file_name) return false;
    platform::FileStamp before;
    bool read = read_config_file(ed.files, *file_name, ed.params, {.stamp = &before});
    remember_file(ed, std::move(before));
    return read;
}

// The last step of every load that read a file: the rows of the Equipment Menu are reprinted
// for the main configuration, whatever menu is on screen.
FileKind finish_load(Editor& ed) {
    FileKind kind = file_result(ed);
    if (kind == FileKind::kMain) {
        for (const ValueRow& row : equipment_rows)
            ed.screen.print_line(row.row, key_of(row.param), ed.params.get(row.param));
    }
    return kind;
}

}  // namespace

void remember_file(Editor& ed, platform::FileStamp stamp) {
    auto same_place = [&](const platform::FileStamp& seen) { return seen.place == stamp.place; };
    std::erase_if(ed.seen_files, same_place);
    ed.seen_files.push_back(std::move(stamp));
}

bool changed_since_seen(const Editor& ed, const platform::FileStamp& now) {
    return std::any_of(
        ed.seen_files.begin(), ed.seen_files.end(),
        [&](const platform::FileStamp& seen) { return seen.place == now.place && seen != now; });
}

FileKind file_result(const Editor& ed) {
    // The file name ends in KESTRA.CFG exactly when the name ends in KESTRA.
    return ends_in_product_word(ed.current_name.view()) ? FileKind::kMain : FileKind::kOther;
}

FileResult auto_load_config(Editor& ed) {
    ed.current_name.assign(ed.name_given ? ed.config_name.view() : kDefaultName);
    if (!read_current_file(ed)) {
        // The name as it was given, even one too long to open.
        std::string message = std::string(kExtension) + "  FILE NOT FOUND, PRESS ENTER";
        ed.screen.print_line(kPromptRow, ed.current_name.view(), message);
        wait_key_press(ed);
        return FunctionKey::kNone;
    }
    return finish_load(ed);
}

FunctionKey ask_config_name(Editor& ed) {
    ed.edit_buf.assign(ed.current_name.view());
    ed.screen.print_line(kPromptRow, kConfigNamePrompt);
    FunctionKey key = edit_line(ed, false);
    if (key == FunctionKey::kNone)
        ed.current_name.assign(without_cfg_extension(ed.edit_buf.view()));
    return key;
}

FileResult load_config(Editor& ed) {
    for (;;) {
        if (FunctionKey key = ask_config_name(ed); key != FunctionKey::kNone) return key;
        if (read_current_file(ed)) return finish_load(ed);
        ed.screen.print_line(kPromptRow, "FILE NOT FOUND, PRESS ENTER");
        wait_key_press(ed);
    }
}

void first_visit(Editor& ed) {
    if (ed.menu_pass == 1) auto_load_config(ed);
    count_pass(ed);
}

}  // namespace kescfg
