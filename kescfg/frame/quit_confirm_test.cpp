/*
 * Runs QUIT from the menus with key scripts and checks both ways out of its question. Enter must
 * yield an exit code, while a function key, or a script that stops early, leaves the code empty.
 */
#include "kescfg/frame/quit_confirm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cycle_run.h"

namespace kescfg {
namespace {

TEST(Quit, EnterEndsWithCodeZeroAndABlankScreen) {
    // Text typed at the question must not change the outcome.
    for (const Keys& typed : {Keys{}, keys("some text")}) {
        Rig rig;
        std::optional<int> code = start(rig, {}, fkey(1) + typed + enter());
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(rig.screen_blank());
        EXPECT_EQ(rig.video.mode(), 3);
        EXPECT_TRUE(rig.video.cursor_visible());
    }
}

TEST(Quit, ShowsTheWarningAndWaits) {
    Rig rig;
    std::optional<int> code = start(rig, {"OTHER"}, fkey(1) + keys("abc") + esc());
    EXPECT_FALSE(code.has_value());
    EXPECT_EQ(rig.text(23), "WARNING - Changes will be lost if they have not been saved");
    EXPECT_EQ(rig.text(24), "Press enter to exit, FUNCTION key to remain");
    EXPECT_EQ(rig.text(25), "");
    EXPECT_EQ(rig.attr(21, 1), 0x70);  // QUIT is lit while it asks
    EXPECT_TRUE(rig.video.cursor_visible());
}

TEST(Quit, FunctionKeyStays) {
    Rig rig;
    // The menu runs the F3 handed back by QUIT at once, so row 24 already shows that action's
    // prompt.
    std::optional<int> code = start(rig, {}, fkey(1) + fkey(3));
    EXPECT_FALSE(code.has_value());
    EXPECT_EQ(rig.text(23), "");
    EXPECT_EQ(rig.text(24), "Enter path name of printer driver.");  // the printer selection
    EXPECT_EQ(rig.attr(21, 1), 0x07);

    Rig again;
    // The second F1 ends the question and starts QUIT again, so the warning is cleared and then
    // printed anew.
    start(again, {}, fkey(1) + fkey(1));
    EXPECT_EQ(again.text(23), "WARNING - Changes will be lost if they have not been saved");

    Rig next;
    start(next, {}, fkey(1) + next_pass() + fkey(1) + enter());
    EXPECT_EQ(next.ed.menu_pass, 4);  // two passes, each counted by the cycle and the menu
}

}  // namespace
}  // namespace kescfg
