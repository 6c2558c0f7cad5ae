#include "kescfg/cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kescfg/equipment/equipment_menu.h"
#include "kescfg/files/file_menu.h"
#include "kescfg/frame/handlers.h"
#include "kescfg/frame/quit_confirm.h"
#include "tests/support/rig.h"

namespace kescfg {
namespace {

// NEXT on every menu of a pass, which leads to the first menu of the next pass.
const char* const kPassTitles[] = {"Equipment Menu",      "Configuration Menu",
                                   "Title Block Menu",    "Library Menu",
                                   "Library Menu Part 2", "Bill of Materials Menu"};
Keys next_pass() {
    Keys k;
    for (std::size_t i = 0; i < std::size(kPassTitles); ++i) k += fkey(10);
    return k;
}

// Starts the editor in an empty directory: the first key answers the message that the
// configuration file is not there.
std::optional<int> start(Rig& rig, std::vector<std::string_view> args, const Keys& script) {
    WorkDir dir;
    return rig.run(enter() + script, [&] {
        start_up(rig.ed, args);
        menu_cycle(rig.ed);
    });
}

TEST(FirstMenu, ChosenByTheCommandLine) {
    struct Case {
        std::vector<std::string_view> args;
        const char* title;
    };
    const Case cases[] = {
        {{}, "Equipment Menu"},
        {{"KESTRA"}, "Equipment Menu"},
        {{"c:\\cfg\\mykestra"}, "Equipment Menu"},
        {{"/home/u/Kestra"}, "Equipment Menu"},
        {{"OTHER"}, "File Menu"},
        {{"KESTR"}, "File Menu"},
        {{"KESTRA.CFG"}, "File Menu"},
        {{"OTHER", "MORE"}, "Equipment Menu"},
        {{"A", "B", "C"}, "Equipment Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : std::string(c.args[0]));
        Rig rig;
        start(rig, c.args, {});
        EXPECT_EQ(rig.text(20), c.title);
        EXPECT_EQ(rig.ed.name_given, c.args.size() == 1);
        EXPECT_EQ(rig.ed.config_name.view(), c.args.size() == 1 ? c.args[0] : "");
    }
}

TEST(FirstMenu, LaterPassesChooseByTheCurrentName) {
    // A LOAD of a name that does not open, left with F10, keeps the name for the next pass.
    Rig to_equipment;
    start(to_equipment, {"OTHER"},
          fkey(6) + esc() + keys("c:\\kestra") + enter() + enter() + next_pass());
    EXPECT_EQ(to_equipment.ed.current_name.view(), "C:\\KESTRA");
    EXPECT_EQ(to_equipment.text(20), "Equipment Menu");

    Rig to_file;
    start(to_file, {}, fkey(6) + esc() + keys("other") + enter() + enter() + next_pass());
    EXPECT_EQ(to_file.text(20), "File Menu");
}

TEST(Cycle, NextLeadsThroughTheMenusInOrder) {
    Keys nexts;
    for (const char* title : kPassTitles) {
        Rig rig;
        start(rig, {}, nexts);
        EXPECT_EQ(rig.text(20), title);
        nexts += fkey(10);
    }
    Rig rig;
    start(rig, {}, nexts);
    EXPECT_EQ(rig.text(20), kPassTitles[0]);
}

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
        "KESTRA CONFIG PROGRAM  Version 2.13",
        "Equipment Menu",
        "QUIT F1         PRINT F3        GRAPH F5        PLOTC F7        PROMPT F9",
        "MOUSE F2        PLOTTER F4      LOAD F6         SAVE F8         NEXT F10",
        "",
        "ENTER FUNCTION NUMBER",
        "",
    };
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rig.text(r), expected[r - 1]) << "row " << r;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(rig.attr(r, c), 0x07) << r << "," << c;
    EXPECT_FALSE(rig.video.cursor_visible());
}

TEST(EquipmentMenu, RepaintShowsTheMenuWithoutThePrompt) {
    Rig rig;
    rig.ed.params[Param::kGraph].assign("EGA,7,1");
    rig.ed.screen.print_at(24, 1, "A PROMPT OF A LIST SCREEN", "", true);
    repaint_equipment_menu(rig.ed);
    EXPECT_EQ(rig.text(2), "GRAPH=EGA,7,1");
    EXPECT_EQ(rig.text(20), "Equipment Menu");
    EXPECT_EQ(rig.text(24), "");
    EXPECT_EQ(rig.ed.menu_pass, 0);
}

TEST(FileMenu, Screen) {
    Rig rig;
    rig.ed.params[Param::kPrint].assign("NOT SHOWN HERE");
    start(rig, {"OTHER"}, fkey(2));  // F2 has no action on the File Menu
    for (int r = 1; r <= 18; ++r) EXPECT_EQ(rig.text(r), "") << "row " << r;
    EXPECT_EQ(rig.text(20), "File Menu");
    EXPECT_EQ(rig.row(21).substr(0, 74), "QUIT F1" + std::string(67, ' '));
    EXPECT_EQ(rig.text(22), std::string(32, ' ') + "LOAD F6         SAVE F8         NEXT F10");
    EXPECT_EQ(rig.text(24), "ENTER FUNCTION NUMBER");
}

TEST(Quit, EnterEndsWithCodeZeroAndABlankScreen) {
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
    std::optional<int> code = start(rig, {}, fkey(1) + fkey(3));
    EXPECT_FALSE(code.has_value());
    EXPECT_EQ(rig.text(23), "");
    EXPECT_EQ(rig.text(24), "Enter path name of printer driver.");  // the printer selection
    EXPECT_EQ(rig.attr(21, 1), 0x07);

    Rig again;
    start(again, {}, fkey(1) + fkey(1));
    EXPECT_EQ(again.text(23), "WARNING - Changes will be lost if they have not been saved");

    Rig next;
    start(next, {}, fkey(1) + next_pass() + fkey(1) + enter());
    EXPECT_EQ(next.ed.menu_pass, 4);  // two passes, each counted by the cycle and the menu
}

TEST(MenuPass, NeverComesBackToOne) {
    Rig rig;
    rig.ed.menu_pass = 0xFFFE;
    Keys nexts;
    for (int i = 0; i < 5; ++i) nexts += next_pass();
    start(rig, {}, nexts);
    EXPECT_EQ(rig.ed.menu_pass, 0xFFFF);
}

TEST(Handlers, CtrlBreakEndsWithCodeOneFromAnywhere) {
    for (const Keys& before : {Keys{}, fkey(1), fkey(1) + keys("ab")}) {
        Rig rig;
        std::optional<int> code = start(rig, {}, before + ctrl_break());
        EXPECT_EQ(code, 1);
        EXPECT_TRUE(rig.screen_blank());
    }
}

TEST(Handlers, DeviceErrorPrompt) {
    struct Case {
        Keys answer;
        std::optional<int> result;  // empty: the program ended
        std::size_t left;           // keys not consumed
    };
    const Case cases[] = {
        {keys("i"), 0, 0},
        {keys("I"), 0, 0},
        {keys("r"), 1, 0},
        {keys("x"), 1, 0},
        {enter(), 1, 0},
        {fkey(3), 1, 0},
        {fkey(3) + keys("Z"), 1, 1},
        {keys("a"), std::nullopt, 0},
        {keys("A"), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        start_up(rig.ed, {});
        rig.ed.screen.print_at(1, 1, "PRINT=X", "", true);
        rig.ed.screen.print_at(23, 1, "OLD", "", true);
        rig.keyboard.push(c.answer);
        std::optional<int> result;
        std::optional<int> code = rig.run({}, [&] { result = rig.dos.critical_error(); });
        EXPECT_EQ(rig.keyboard.remaining(), c.left);
        if (c.result) {
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(rig.text(23), "");
            EXPECT_EQ(rig.text(1), "PRINT=X");
        } else {
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(rig.screen_blank());
        }
    }
}

// Only the letters I and A answer ignore and abort; every other byte retries, also 0xC1 (a
// box-drawing character of code page 437), 0xE1, 0xC9 and 0xE9, which differ from A, a, I and i
// only in the top bit.
TEST(Handlers, DeviceErrorPromptRetriesOnBytesAboveAscii) {
    for (int answer : {0xC1, 0xE1, 0xC9, 0xE9}) {
        Rig rig;
        start_up(rig.ed, {});
        rig.ed.screen.print_at(1, 1, "PRINT=X", "", true);
        rig.keyboard.push(Keys{answer});
        std::optional<int> result;
        std::optional<int> code = rig.run({}, [&] { result = rig.dos.critical_error(); });
        EXPECT_EQ(code, std::nullopt) << answer;
        EXPECT_EQ(result, 1) << answer;
        EXPECT_EQ(rig.keyboard.remaining(), 0u) << answer;
        EXPECT_EQ(rig.text(23), "") << answer;
        EXPECT_EQ(rig.text(1), "PRINT=X") << answer;
    }
}

TEST(Handlers, DeviceErrorPromptText) {
    Rig rig;
    start_up(rig.ed, {});
    rig.run({}, [&] { rig.dos.critical_error(); });
    EXPECT_EQ(rig.row(23).substr(0, 41), "DEVICE ERROR: ENTER Retry, Ignore, Abort ");
    EXPECT_EQ(rig.cursor_col(), 42);
}

}  // namespace
}  // namespace kescfg
