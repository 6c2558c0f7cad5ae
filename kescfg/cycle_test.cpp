#include "kescfg/cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cycle_run.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

TEST(FirstMenu, ChosenByTheCommandLine) {
    struct Case {
        std::vector<std::string_view> args;
        const char* title;
        std::string_view kept;  // config_name
    };
    const Case cases[] = {
        {{}, seen::kEquipmentMenu, ""},
        {{"KESTRA"}, seen::kEquipmentMenu, "KESTRA"},
        {{"c:\\cfg\\mykestra"}, seen::kEquipmentMenu, "c:\\cfg\\mykestra"},
        {{"/home/u/Kestra"}, seen::kEquipmentMenu, "/home/u/Kestra"},
        {{"OTHER"}, seen::kFileMenu, "OTHER"},
        {{"KESTR"}, seen::kFileMenu, "KESTR"},
        {{"KESTRA.CFG"}, seen::kEquipmentMenu, "KESTRA"},
        {{"/home/u/kestra.cfg"}, seen::kEquipmentMenu, "/home/u/kestra"},
        {{"OTHER.Cfg"}, seen::kFileMenu, "OTHER"},
        {{"KESTRA.CFG.BAK"}, seen::kFileMenu, "KESTRA.CFG.BAK"},
        {{"OTHER", "MORE"}, seen::kEquipmentMenu, ""},
        {{"A", "B", "C"}, seen::kEquipmentMenu, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : std::string(c.args[0]));
        Rig rig;
        start(rig, c.args, {});
        EXPECT_EQ(rig.text(20), c.title);
        EXPECT_EQ(rig.ed.name_given, c.args.size() == 1);
        EXPECT_EQ(rig.ed.config_name.view(), c.kept);
    }
}

TEST(FirstMenu, LaterPassesChooseByTheCurrentName) {
    // A LOAD of a name that does not open, left with F10, keeps the name for the next pass.
    Rig to_equipment;
    start(to_equipment, {"OTHER"},
          fkey(6) + esc() + keys("c:\\kestra") + enter() + enter() + next_pass());
    EXPECT_EQ(to_equipment.ed.current_name.view(), "C:\\KESTRA");
    EXPECT_EQ(to_equipment.text(20), seen::kEquipmentMenu);

    Rig to_file;
    start(to_file, {}, fkey(6) + esc() + keys("other") + enter() + enter() + next_pass());
    EXPECT_EQ(to_file.text(20), seen::kFileMenu);
}

TEST(Cycle, NextLeadsThroughTheMenusInOrder) {
    Keys nexts;
    for (const char* title : seen::kCycle) {
        Rig rig;
        start(rig, {}, nexts);
        EXPECT_EQ(rig.text(20), title);
        nexts += fkey(10);
    }
    Rig rig;
    start(rig, {}, nexts);
    EXPECT_EQ(rig.text(20), seen::kCycle[0]);
}

// The printer selection's number lasts for the whole run: a line without a number in a later
// pass selects the printer chosen in the first one again.
TEST(Cycle, PrinterNumberLastsTheWholeRun) {
    Rig rig;
    const Keys print_4 = fkey(3) + enter() + line("4") + enter();  // a key for the missing driver
    const Keys print_again = fkey(3) + line("X") + line("") + enter();
    start(rig, {}, print_4 + next_pass() + print_again);
    EXPECT_EQ(rig.ed.params.get(Param::kPrint), "X\\PD04.DRV");
    EXPECT_EQ(rig.text(20), seen::kEquipmentMenu);
}

TEST(MenuPass, NeverComesBackToOne) {
    Rig rig;
    rig.ed.menu_pass = 0xFFFE;
    Keys nexts;
    for (int i = 0; i < 5; ++i) nexts += next_pass();
    start(rig, {}, nexts);
    EXPECT_EQ(rig.ed.menu_pass, 0xFFFF);
}

TEST(ConfigurationMenuInCycle, FollowsFirstMenuAndKeepsValues) {
    Rig rig;
    start(rig, {}, fkey(10) + fkey(7) + esc() + keys("-12") + enter());
    EXPECT_EQ(rig.text(20), seen::kConfigurationMenu);
    EXPECT_EQ(rig.ed.params.get(Param::kRptx), "-12");
    EXPECT_EQ(rig.ed.menu_pass, 2);  // counted by the cycle and the first menu only

    rig.run(fkey(10) + fkey(10), [&] { menu_cycle(rig.ed); });
    EXPECT_EQ(rig.text(20), seen::kTitleBlockMenu);
    EXPECT_EQ(rig.ed.params.get(Param::kRptx), "-12");
}

TEST(TitleBlockMenuInTheCycle, FollowsTheConfigurationMenu) {
    Rig rig;
    start(rig, {}, fkey(10) + fkey(10) + fkey(2) + keys("D-100") + enter());
    EXPECT_EQ(rig.text(20), seen::kTitleBlockMenu);
    EXPECT_EQ(rig.ed.params.get(Param::kTitle2), "D-100");
    EXPECT_EQ(rig.ed.menu_pass, 2);  // counted by the cycle and the first menu only
}

}  // namespace
}  // namespace kescfg
