/*
 * Checks the Equipment Menu as a whole screen, its bare repaint, and one printer selection from
 * key press to stored driver. The first and last tests go through the program's start; the repaint
 * is called directly, with no menu running.
 */
#include "kescfg/equipment/equipment_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cycle_run.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

TEST(EquipmentMenu, Screen) {
    Rig rig;
    rig.ed.params[Param::kPrint].assign("C:\\DRV\\PD04.DRV");
    rig.ed.params[Param::kMouse].assign("5,5");
    start(rig, {}, {});
    const char* expected[25] = {
        "PRINT=C:\\DRV\\PD04.DRV",
        "GRAPH=",
        "PLOTC=",
        "PROMPT=",
        "PLOTTER=",
        "MOUSE=5,5",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        seen::kBanner,
        seen::kEquipmentMenu,
        "QUIT F1         PRINT F3        GRAPH F5        PLOTC F7        PROMPT F9",
        "MOUSE F2        PLOTTER F4      LOAD F6         SAVE F8         NEXT F10",
        "",
        seen::kMenuPrompt,
        "",
    };
    // Screen rows count from 1 and the array from 0.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.text(r), expected[r - 1]) << "row " << r;
    // ASSERT stops at the first wrong cell; EXPECT could report up to 2000 of them.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(rig.attr(r, c), 0x07) << r << "," << c;
    EXPECT_FALSE(rig.video.cursor_visible());
}

TEST(EquipmentMenu, RepaintShowsTheMenuWithoutThePrompt) {
    Rig rig;
    rig.ed.params[Param::kGraph].assign("EGA,7,1");
    // Leftover text on the prompt row: the repaint must remove it and print no key prompt in its
    // place.
    rig.ed.screen.print_at(24, 1, "A PROMPT OF A LIST SCREEN", "", true);
    repaint_equipment_menu(rig.ed);
    EXPECT_EQ(rig.text(2), "GRAPH=EGA,7,1");
    EXPECT_EQ(rig.text(20), seen::kEquipmentMenu);
    EXPECT_EQ(rig.text(24), "");
    EXPECT_EQ(rig.ed.menu_pass, 0);
}

TEST(PrinterSelection, PrintKeyOnTheEquipmentMenu) {
    Rig rig;
    rig.own_texts();  // as on every test of the printer selection
    WorkDir dir;
    PrinterSelectionState printer;
    start_up(rig.ed, {});
    rig.ed.menu_pass = 2;  // the automatic load has run
    // The empty line gives no directory, so number 11 stores the bare file name PD11.DRV. F10 at
    // the end leaves the menu, which lets the run finish.
    rig.run(fkey(3) + enter() + line("11") + enter() + fkey(10),
            [&] { run_menu(rig.ed, equipment_menu, printer); });
    EXPECT_EQ(rig.ed.params.get(Param::kPrint), "PD11.DRV");
    EXPECT_EQ(rig.text(1), "PRINT=PD11.DRV");
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    EXPECT_TRUE(rig.lit_cells().empty());
}

}  // namespace
}  // namespace kescfg
