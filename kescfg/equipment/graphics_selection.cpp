#include <array>

#include "kescfg/equipment/equipment_actions.h"
#include "kescfg/equipment/equipment_menu.h"
#include "kescfg/equipment/numbered_list.h"
#include "kescfg/frame/line_editor.h"
#include "kescfg/frame/read_number.h"

namespace kescfg {

namespace {

struct Adapter {
    std::string_view description;
    std::string_view code;
};

// Numbered from 1 in this order.
constexpr Adapter graphics_table[] = {
    {"AT&T 6300 HI-Res Graphics   640x480", "AT&T"},
    {"Genoa Super EGA             640x480", "G1"},
    {"Genoa Super EGA Hi-Res      800x600", "G2"},
    {"Hercules Monochrome         720x348", "HERC"},
    {"HP Vectra HI-Res Graphics   640x400", "VEC"},
    {"IBM CGA (or compatible)     640x200", "CGA"},
    {"IBM EGA with 64K RAM        640x350", "64KEGA"},
    {"IBM EGA with 128K/256K RAM  640x350", "EGA"},
    {"IBM MCGA (or compatible)    640x480", "MCGA"},
    {"IBM VGA (or compatible)     640x480", "VGA"},
    {"NEC GB-1  EGA               640x480", "NECEGA"},
    {"Paradise AutoSwitch EGA 480 640x480", "P1"},
    {"Sigma Designs Color 400     640x400", "SIGMA"},
    {"Tecmar Graphics Master      640x400", "TECMAR"},
    {"TOSHIBA T3100 Hi-Res        640x400", "3100"},
    {"WYSE WY-700                1280x800", "WYSE"},
};
constexpr int kAdapters = static_cast<int>(std::size(graphics_table));

constexpr std::size_t kColourMost = 13;  // the leading comma included

// Asks on rows 23 and 24 until a line starts with the number of an adapter. The whole line is
// read, so nothing typed here reaches a later input.
int ask_adapter_number(Editor& ed) {
    for (;;) {
        ed.screen.print_at(kWarningRow, 1,
                           "Select number of described entry and press the enter key. ", "", true);
        ed.screen.print_at(kPromptRow, 1, " ", "", true);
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
    FixedText<kColourMost> colour;
    std::size_t comma = graph.view().find(',');
    colour.assign(comma == std::string_view::npos ? "," : graph.view().substr(comma));

    ed.screen.clear_screen();
    ed.screen.print_at(1, 1, "  GRAPHICS ADAPTER CONFIGURATION", "", true);
    for (int i = 1; i <= kAdapters; ++i) print_list_row(ed, i, graphics_table[i - 1].description);
    graph.assign(graphics_table[ask_adapter_number(ed) - 1].code);

    ed.edit_buf.assign(colour.view());
    for (;;) {
        ed.screen.print_at(kPromptRow, 1,
                           "Enter color parameters seperated by commas and press the enter key.",
                           "", true);
        FunctionKey key = edit_line(ed, false);
        if (key != FunctionKey::kNone) {
            // The key's action runs over the Equipment Menu, as after every other entry.
            repaint_equipment_menu(ed);
            return key;
        }
        std::string_view typed = ed.edit_buf.view();
        if (typed.size() + (typed.starts_with(',') ? 0 : 1) <= kColourMost) break;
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
