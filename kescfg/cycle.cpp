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

void run_first_menu(Editor& ed) {
    bool equipment = ed.menu_pass == 1
                         ? !ed.name_given || ends_in_product_word(ed.config_name.view())
                         : ends_in_product_word(ed.current_name.view());
    while (run_menu(ed, equipment ? equipment_menu : file_menu) == MenuEnd::kHandOver)
        equipment = !equipment;
}

void menu_cycle(Editor& ed) {
    // The menus after the first, in their order; each is left with NEXT.
    static constexpr const Menu* kRest[] = {
        &configuration_menu, &title_block_menu, &library_menu, &library_menu_part2, &bom_menu,
    };
    for (;;) {
        count_pass(ed);
        run_first_menu(ed);
        for (const Menu* menu : kRest) run_menu(ed, *menu);
    }
}

}  // namespace kescfg
