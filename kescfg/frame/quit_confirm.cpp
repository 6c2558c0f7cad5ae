#include "kescfg/frame/quit_confirm.h"

#include "kescfg/frame/line_editor.h"

namespace kescfg {

std::uint8_t quit_confirm(Editor& ed) {
    Screen& s = ed.screen;
    s.print_at(23, 1, "WARNING - Changes will be lost if they have not been saved", "", true);
    s.print_at(24, 1, "Press enter to exit, FUNCTION key to remain", "", true);
    std::uint8_t result = edit_line(ed, true);
    if (result != 0) {
        s.set_cursor(23, 1);
        s.clear_to_eol();
        return result;
    }
    s.restore_video_mode();
    ed.dos.exit(0);
}

}  // namespace kescfg
