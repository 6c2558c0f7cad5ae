// The modes for scripts and the screens, side by side: the same changes give the same file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kescfg/commands/commands.h"
#include "kescfg/cycle.h"
#include "tests/support/rig.h"

namespace kescfg {
namespace {

// Given to both the parser and run_mode, so that they work with the same character set.
const platform::Charset kUtf8(platform::Charset::Kind::kUtf8);

TEST(Commands, SetWritesTheFileThatTheScreensSave) {
    // Declared outside the block, because the text must outlive the first working directory. Both
    // ways write KESTRA.CFG, so each has a WorkDir of its own.
    std::string by_screens;
    {
        WorkDir here;
        Rig rig;
        // Esc empties each line before the new value is typed, so nothing of a default remains.
        // F10 steps from menu to menu between the edits.
        Keys edits = fkey(4) + esc() + keys("hp,in;") + enter() +           // PLOTTER
                     fkey(2) + esc() + keys("5,5") + enter() +              // MOUSE
                     fkey(10) + fkey(3) + esc() + keys("+07x") + enter() +  // PANX
                     fkey(4) + esc() + keys("on") + enter() +               // XY
                     fkey(10) + fkey(1) + esc() + keys("power supply") + enter() + fkey(10) +
                     fkey(1) + esc() + keys("c:\\lib\\digital.lbr") + enter() + fkey(10) +
                     fkey(10) + fkey(1) + esc() + keys("bill of materials") + enter() + fkey(10) +
                     fkey(8) + enter();  // NEXT to the Equipment Menu, SAVE as KESTRA
        rig.run(enter() + edits, [&] {
            start_up(rig.ed, {});
            menu_cycle(rig.ed);
        });
        by_screens = here.read("KESTRA.CFG");
    }
    WorkDir dir;
    // The same raw texts as typed above, small letters included, so turning them into capitals is
    // left to the code under test. F1 here is a parameter name, not a key.
    std::vector<std::string_view> args = {"--set",
                                          "PLOTTER=hp,in;",
                                          "MOUSE=5,5",
                                          "PANX=+07x",
                                          "XY=on",
                                          "F1=power supply",
                                          "LIBR1=c:\\lib\\digital.lbr",
                                          "BOM1=bill of materials"};
    std::optional<ParsedCommand> parsed = parse_command_line(args, kUtf8);
    // Stops the test here on failure, since the lines below read the parsed command.
    ASSERT_TRUE(parsed && parsed->error.empty());
    platform::Files files;
    ModeResult result = run_mode(parsed->command, files, kUtf8);
    EXPECT_EQ(result.status, kDone);
    // Guards the comparison that follows: two files that both lacked the edits would also be
    // equal.
    EXPECT_NE(by_screens.find("LIBR1=C:\\LIB\\DIGITAL.LBR\r\n"), std::string::npos) << by_screens;
    EXPECT_EQ(dir.read("KESTRA.CFG"), by_screens);
}

}  // namespace
}  // namespace kescfg
