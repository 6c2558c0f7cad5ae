#include "kescfg/cycle.h"

#include "kescfg/config/product_word.h"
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
        ed.config_name.assign(args[0]);
    }
}

void run_first_menu(Editor& ed) {
    bool equipment = ed.menu_pass == 1
                         ? !ed.name_given || ends_in_product_word(ed.config_name.view())
                         : ends_in_product_word(ed.current_name.view());
    while ((equipment ? equipment_menu(ed) : file_menu(ed)) == 1) equipment = !equipment;
}

void menu_cycle(Editor& ed) {
    for (;;) {
        count_pass(ed);
        run_first_menu(ed);
        configuration_menu(ed);
        title_block_menu(ed);
        library_menu(ed);
        library_menu_part2(ed);
        bom_menu(ed);
    }
}

}  // namespace kescfg
