/*
 * Checks that the File Menu draws its title, labels and prompt but no value rows.
 */
#include "kescfg/files/file_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cycle_run.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

TEST(FileMenu, Screen) {
    Rig rig;
    // Gives the values something to show, so that a value row printed by mistake would break the
    // blank check below.
    rig.ed.params[Param::kPrint].assign("NOT SHOWN HERE");
    start(rig, {"OTHER"}, fkey(2));  // F2 has no action on the File Menu
    for (int r = 1; r <= 18; ++r) EXPECT_EQ(rig.text(r), "") << "row " << r;
    EXPECT_EQ(rig.text(20), seen::kFileMenu);
    EXPECT_EQ(rig.row(21).substr(0, 74), "QUIT F1" + std::string(67, ' '));
    EXPECT_EQ(rig.text(22), std::string(32, ' ') + "LOAD F6         SAVE F8         NEXT F10");
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
}

}  // namespace
}  // namespace kescfg
