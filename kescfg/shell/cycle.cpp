/*
 * Prepares the editor and then runs its menus in an endless round. menu_pass ties the steps
 * together: while it is 1, the first menu is chosen from the command line and first_visit does the
 * automatic load, and the count that follows keeps both from happening again.
 */
#include "kescfg/shell/cycle.h"

#include <limits>

#include "kescfg/drawing/drawing_menus.h"
#include "kescfg/lists/list_menus.h"
#include "kescfg/params/config_files.h"
#include "kescfg/shell/first_menus.h"
#include "kescfg/shell/handlers.h"

namespace kescfg {

void count_pass(Editor& ed) {
    // Stays at 65535 instead of wrapping to 0, from where it would reach 1 again and repeat the
    // automatic load.
    if (ed.menu_pass < std::numeric_limits<std::uint16_t>::max()) ++ed.menu_pass;
}

bool ends_in_product_word(std::string_view name) {
    constexpr std::string_view kWord = "KESTRA";
    // Without this, the subtraction below would wrap and substr would throw.
    if (name.size() < kWord.size()) return false;
    std::string_view tail = name.substr(name.size() - kWord.size());
    for (std::size_t i = 0; i < kWord.size(); ++i) {
        char c = tail[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kWord[i]) return false;
    }
    return true;
}

void start_up(Editor& ed, std::span<const std::string_view> args) {
    if (!platform::Video::is_text_mode(ed.video.mode())) ed.video.set_mode(3);
    ed.screen.take_console_attr();
    ed.screen.save_video_mode();
    ed.screen.hide_cursor();
    install_handlers(ed);
    // Any other number of words counts as no name given.
    if (args.size() == 1) {
        ed.name_given = true;
        ed.config_name.assign(args[0]);
    }
}

void first_visit(Editor& ed) {
    if (ed.menu_pass == 1) load_config(ed);
    count_pass(ed);
}

void run_first_menu(Editor& ed) {
    // On the first pass current_name is not loaded yet, so the command line decides.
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
