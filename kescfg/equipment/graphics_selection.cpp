#include <array>

#include "kescfg/config/equipment_tables.h"
#include "kescfg/config/read_number.h"
#include "kescfg/config/value_rules.h"
#include "kescfg/equipment/equipment_actions.h"
#include "kescfg/equipment/equipment_menu.h"
#include "kescfg/equipment/numbered_list.h"
#include "kescfg/frame/line_editor.h"

namespace kescfg {

namespace {

constexpr int kAdapters = static_cast<int>(std::size(graphics_table));

// Asks on rows 23 and 24 until a line starts with the number of an adapter. The whole line is
// read, so nothing typed here reaches a later input.
int ask_adapter_number(Editor& ed) {
    for (;;) {
        ed.screen.print_line(kWarningRow,
                             "Select number of described entry and press the enter key. ");
        ed.screen.print_line(kPromptRow, " ");
        std::array<char, kEditLimit> line;
        std::size_t n = ed.dos.read_line(line);
        std::int32_t number = read_number({line.data(), n}).value_or(0);
        if (number >= 1 && number <= kAdapters) return number;
        refuse_entry(ed);
    }
}

}  // namespace

FunctionKey select_graphics(Editor& ed) {
    TextRef graph = ed.params[Param::kGraph];
    // Everything from the first comma on; a longer one loaded from a file is offered cut short.
    FixedText<kGraphColourMost> colour;
    std::size_t comma = graph.view().find(',');
    colour.assign(comma == std::string_view::npos ? "," : graph.view().substr(comma));

    ed.screen.clear_screen();
    ed.screen.print_line(1, "  GRAPHICS ADAPTER CONFIGURATION");
    for (int i = 1; i <= kAdapters; ++i) print_list_row(ed, i, graphics_table[i - 1].description);
    graph.assign(graphics_table[ask_adapter_number(ed) - 1].code);

    ed.edit_buf.assign(colour.view());
    for (;;) {
        ed.screen.print_line(kPromptRow,
                             "Enter color parameters seperated by commas and press the enter key.");
        FunctionKey key = edit_line(ed, false);
        if (key != FunctionKey::kNone) {
            // The key's action runs over the Equipment Menu, as after every other entry.
            repaint_equipment_menu(ed);
            return key;
        }
        std::string_view typed = ed.edit_buf.view();
        if (typed.size() + (typed.starts_with(',') ? 0 : 1) <= kGraphColourMost) break;
        refuse_entry(ed);
    }
    std::string_view typed = ed.edit_buf.view();
    if (!typed.empty() && typed != ",") {
        if (!typed.starts_with(',')) graph.append(",");
        graph.append(typed);
    }
    repaint_equipment_menu(ed);
    return FunctionKey::kNone;
}

}  // namespace kescfg
