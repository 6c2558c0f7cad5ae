/*
 * Ties the platform's break and critical-error callbacks to one Editor, which must outlive them
 * because the lambdas hold it by reference.
 */
#include "kescfg/frame/handlers.h"

#include "common/ascii.h"
#include "kescfg/frame/frame_layout.h"
#include "platform/keyboard.h"

namespace kescfg {

void install_handlers(Editor& ed) {
    ed.dos.set_break_handler([&ed] { break_handler(ed); });
    ed.dos.set_critical_error_handler([&ed] { return device_error_handler(ed); });
}

void break_handler(Editor& ed) {
    ed.screen.restore_video_mode();
    ed.dos.exit(1);
}

int device_error_handler(Editor& ed) {
    Screen& s = ed.screen;
    s.set_cursor(kWarningRow, 1);
    ed.dos.write_stdout("DEVICE ERROR: ENTER Retry, Ignore, Abort ");
    // Wipes what a longer old message left behind the prompt; the answer is echoed at column 42.
    s.clear_to_eol();
    // An extended key, code 0, answers retry.
    platform::KeyPress answer = ed.dos.read_key_press_echo();
    s.set_cursor(kWarningRow, 1);
    s.clear_to_eol();
    switch (ascii::to_upper(answer.code)) {
        case 'I':
            return 0;
        case 'A':
            // The video mode goes back first, since exit does not return and so never falls into
            // the retry case.
            s.restore_video_mode();
            ed.dos.exit(1);
        default:
            return 1;
    }
}

}  // namespace kescfg
