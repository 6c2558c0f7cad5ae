/*
 * Uses the line editor merely to wait for Enter or a function key, so text typed before Enter is
 * ignored.
 */
#include "kescfg/frame/quit_confirm.h"

#include "kescfg/frame/line_editor.h"

namespace kescfg {

FunctionKey quit_confirm(Editor& ed) {
    Screen& s = ed.screen;
    s.print_line(kWarningRow, "WARNING - Changes will be lost if they have not been saved");
    s.print_line(kPromptRow, "Press enter to exit, FUNCTION key to remain");
    FunctionKey key = edit_line(ed, true);
    if (key != FunctionKey::kNone) {
        s.set_cursor(kWarningRow, 1);
        s.clear_to_eol();
        return key;
    }
    // Must come before exit, which does not return.
    s.restore_video_mode();
    ed.dos.exit(0);
}

}  // namespace kescfg
