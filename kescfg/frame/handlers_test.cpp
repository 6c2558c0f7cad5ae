#include "kescfg/frame/handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cycle_run.h"

namespace kescfg {
namespace {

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
        // Extended keys whose scan codes are those of the letters A and I: F7 and Page Up.
        {fkey(7), 1, 0},
        {ext(platform::scan::kPgUp), 1, 0},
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
