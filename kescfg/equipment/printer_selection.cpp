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

constexpr int kPrinters = static_cast<int>(std::size(printer_table));

constexpr std::size_t kNumberLineMost = 17;
constexpr std::string_view kNumberPrompt =
    "Select number of printer driver and press the enter key.";
// The number line is echoed behind the prompt and may not run past the end of row 24.
constexpr std::size_t kNumberLineRoom = platform::kCols - kNumberPrompt.size();

// The separator that ends a directory: the backslash of DOS, or a slash for a directory written
// with slashes only, as a path of this system is.
char separator_for(std::string_view dir) {
    bool slashes_only =
        dir.find('/') != std::string_view::npos && dir.find('\\') == std::string_view::npos;
    return slashes_only ? '/' : '\\';
}

// The directory of the driver chosen last: the value up to its last separator, when it names a
// driver. A driver without a directory offers none.
std::string_view offered_directory(std::string_view print) {
    if (print.find(".DRV") == std::string_view::npos) return {};
    std::size_t last = print.rfind(separator_for(print));
    return last == std::string_view::npos ? std::string_view{} : print.substr(0, last + 1);
}

// The path prompt on an empty screen, until the directory fits with its separator. A function
// key ends the input as Enter does.
void ask_directory(Editor& ed, FixedText<kPrintDirectoryMost>& dir) {
    ed.edit_buf.assign(offered_directory(ed.params[Param::kPrint].view()));
    ed.screen.clear_screen();
    for (;;) {
        ed.screen.print_line(kPromptRow, "Enter path name of printer driver.");
        edit_line(ed, false);
        std::string_view typed = ed.edit_buf.view();
        char separator = separator_for(typed);
        bool ended = typed.empty() || typed.back() == separator;
        if (typed.size() + (ended ? 0 : 1) <= kPrintDirectoryMost) {
            dir.assign(typed);
            if (!ended) dir.append({&separator, 1});
            return;
        }
        refuse_entry(ed);
    }
}

void show_printer_list(Editor& ed) {
    ed.screen.clear_screen();
    ed.screen.print_line(1, "  PRINTER ADAPTER CONFIGURATION");
    for (int i = 1; i <= kPrinters; ++i) print_list_row(ed, i, printer_table[i - 1].name);
}

// A line without a number selects the number read last again, which at the first selection of
// the run is 0 and so refused.
int ask_printer_number(Editor& ed, PrinterSelectionState& state) {
    std::int32_t& last = state.last_printer_number;
    for (;;) {
        ed.screen.print_line(kPromptRow, kNumberPrompt);
        std::array<char, kNumberLineRoom> line;
        std::size_t n = ed.dos.read_line(line);
        if (n <= kNumberLineMost) {
            if (std::optional<std::int32_t> number = read_number({line.data(), n})) last = *number;
            if (last >= 1 && last <= kPrinters) return last;
        }
        refuse_entry(ed);
    }
}

}  // namespace

FunctionKey select_printer(Editor& ed, PrinterSelectionState& state) {
    FixedText<kPrintDirectoryMost> dir;
    ask_directory(ed, dir);
    show_printer_list(ed);
    int n = ask_printer_number(ed, state);
    TextRef print = ed.params[Param::kPrint];
    print.assign(dir.view());
    print.append(printer_table[n - 1].driver);
    if (!ed.files.opens_for_reading(print.view())) {
        ed.screen.print_line(
            kPromptRow, "WARNING. PRINTER DRIVER NOT FOUND AT SPECIFIED LOCATION. PRESS ENTER");
        wait_key_press(ed);
    }
    repaint_equipment_menu(ed);
    return FunctionKey::kNone;
}

}  // namespace kescfg
