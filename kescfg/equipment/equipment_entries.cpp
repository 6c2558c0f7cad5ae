/*
 * The text entries behind four equipment keys. Three hand their prompt and value row to the common
 * parameter entry; the plotter has its own loop because its prompt takes two rows and its text
 * must pass a rule. A parameter is written only once its text is accepted, so a function key
 * leaves the old value in place.
 */
#include "kescfg/config/equipment_rows.h"
#include "kescfg/config/value_rules.h"
#include "kescfg/equipment/equipment_actions.h"
#include "kescfg/frame/line_editor.h"

namespace kescfg {

namespace {

// An empty refusal means that the value rules accept the text.
bool names_a_plotter(std::string_view text) {
    return refusal(Param::kPlotter, text).empty();
}

}  // namespace

FunctionKey enter_plotter(Editor& ed) {
    Screen& s = ed.screen;
    // Loaded once, before the loop, so that a refused text is offered again for correction.
    ed.edit_buf.assign(ed.params[Param::kPlotter].view());
    for (;;) {
        // Printed on each round because the refusal message overwrites the prompt row.
        s.print_line(kWarningRow, "Enter plotter type, HI (Houston Instrument),",
                     " HP (Hewlett-Packard)");
        s.print_line(kPromptRow, "or RO (Roland/Taxan)  with optional comma and init string",
                     "  (HI,V3)");
        FunctionKey key = edit_line(ed, false);
        if (key != FunctionKey::kNone) {
            s.clear_row(kWarningRow);
            return key;
        }
        if (names_a_plotter(ed.edit_buf.view())) break;
        refuse_entry(ed);
    }
    TextRef plotter = ed.params[Param::kPlotter];
    plotter.assign(ed.edit_buf.view());
    s.print_line(equipment_row(Param::kPlotter), key_of(Param::kPlotter), plotter.view());
    s.clear_row(kWarningRow);
    return FunctionKey::kNone;
}

FunctionKey enter_plotc(Editor& ed) {
    return enter_param(ed, Param::kPlotc,
                       "Enter com port number (1,2), a comma, and baud rate (0-7)",
                       equipment_row(Param::kPlotc));
}

// "MOUSE=" holds 8 characters: a longer text is refused and asked for again.
FunctionKey enter_mouse(Editor& ed) {
    return enter_param(
        ed, Param::kMouse,
        "Enter horizontal sensitivity (1-10), a comma, and vertical sensitivity (1-10)",
        equipment_row(Param::kMouse));
}

FunctionKey enter_prompt(Editor& ed) {
    return enter_param(ed, Param::kPrompt, "Enter the prompt -  floppy disk-based systems only",
                       equipment_row(Param::kPrompt));
}

}  // namespace kescfg
