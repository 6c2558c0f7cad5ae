/*
 * Prepares the screen once, then runs the menus in endless passes. A pass is counted, opens with
 * the Equipment or the File Menu, and goes on through the middle menus to the Bill of Materials
 * Menu. The Editor carries the names and the pass number from step to step: start_up stores the
 * name that pass 1 goes by.
 */
#include "kescfg/cycle.h"

#include "kescfg/config_file/config_name.h"
#include "kescfg/drawing/drawing_menus.h"
#include "kescfg/equipment/equipment_menu.h"
#include "kescfg/files/file_menu.h"
#include "kescfg/frame/handlers.h"
#include "kescfg/lists/list_menus.h"

namespace kescfg {

void start_up(Editor& ed, std::span<const std::string_view> args) {
    if (!platform::Video::is_text_mode(ed.video.mode())) ed.video.set_mode(3);
    ed.screen.take_console_attr();
    ed.screen.save_video_mode();
    ed.screen.hide_cursor();
    install_handlers(ed);
    if (args.size() == 1) {
        ed.name_given = true;
        ed.config_name.assign(without_cfg_extension(args[0]));
    }
}

void run_first_menu(Editor& ed, PrinterSelectionState& printer_selection) {
    // Pass 1 goes by the command line, where no name means the Equipment Menu; later passes look
    // at current_name alone.
    bool equipment = ed.menu_pass == 1
                         ? !ed.name_given || ends_in_product_word(ed.config_name.view())
                         : ends_in_product_word(ed.current_name.view());
    for (;;) {
        MenuEnd end =
            equipment ? run_menu(ed, equipment_menu, printer_selection) : run_menu(ed, file_menu);
        if (end != MenuEnd::kHandOver) return;
        equipment = !equipment;
    }
}

void menu_cycle(Editor& ed) {
    MenuStates states;
    menu_cycle(ed, states);
}

void menu_cycle(Editor& ed, MenuStates& states) {
    // The menus between the first and the last, in their order; each is left with NEXT.
    static constexpr const Menu* kMiddle[] = {
        &configuration_menu,
        &title_block_menu,
        &library_menu,
        &library_menu_part2,
    };
    for (;;) {
        // Counted first, because run_first_menu compares menu_pass with 1.
        count_pass(ed);
        run_first_menu(ed, states.printer_selection);
        for (const Menu* menu : kMiddle) run_menu(ed, *menu);
        run_menu(ed, bom_menu, states.bom_halves);
    }
}

}  // namespace kescfg
