#include "kescfg/frame/menu_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/support/rig.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

// What the test menu's actions saw and give back, shared with the plain action functions.
struct Log {
    std::vector<std::string> calls;
    std::vector<std::uint8_t> word_attr;        // the attribute of the label word while it ran
    std::vector<std::string> row24;             // row 24 while it ran
    FunctionKey give = FunctionKey::kNone;      // what the next action returns
    FileResult give_file = FunctionKey::kNone;  // what the next LOAD returns
};
Log* g_log = nullptr;

void record(Editor& ed, const char* name, int row, int col) {
    g_log->calls.push_back(name);
    g_log->word_attr.push_back(ed.video.cell(row - 1, col - 1).attr);
    std::string r24;
    for (int c = 0; c < 80; ++c) r24 += static_cast<char>(ed.video.cell(23, c).ch);
    g_log->row24.push_back(r24.substr(0, r24.find_last_not_of(' ') + 1));
}

FunctionKey alpha(Editor& ed) {
    record(ed, "ALPHA", 21, 1);
    return std::exchange(g_log->give, FunctionKey::kNone);
}
FunctionKey beta(Editor& ed) {
    record(ed, "BETA", 22, 17);
    return std::exchange(g_log->give, FunctionKey::kNone);
}
// Hands F4 (BETA) back, as an entry ended by a function key does, leaving its prompt and input.
FunctionKey alpha_then_beta(Editor& ed) {
    record(ed, "ALPHA", 21, 1);
    ed.screen.print_at(24, 1, "LEFT BY ALPHA", "", true);
    return function_key(4);
}
// Leaves a prompt and an input behind and hands back F2, which has no action.
FunctionKey scribble(Editor& ed) {
    ed.screen.print_at(24, 1, "SOMETHING", "", true);
    ed.screen.print_at(25, 1, "TYPED", "", true);
    return function_key(2);
}
FileResult load_like(Editor& ed) {
    record(ed, "LOAD", 22, 33);
    return std::exchange(g_log->give_file, FunctionKey::kNone);
}

constexpr ValueRow kRows[] = {{1, Param::kPrint}, {2, Param::kMouse}};
const MenuLayout kLayout{"Test Menu", "ALPHA F1        ", "        BETA F4", false, kRows};
constexpr MenuKey kKeys[] = {
    {1, "ALPHA", alpha},           {4, "BETA", beta},         {6, "LOAD", load_like},
    {7, "CHAIN", alpha_then_beta}, {9, "SCRIBBLE", scribble},
};
void note_enter(Editor& ed) {
    // Runs on the cleared screen, before the menu is painted.
    g_log->calls.push_back(ed.video.cell(19, 0).ch == ' ' ? "enter on blank" : "enter late");
}
void note_next(Editor&) {
    g_log->calls.push_back("next");
}
const Menu kMenu{kLayout, kKeys, {}, {}, FileKind::kOther};
const Menu kHookedMenu{kLayout, kKeys, note_enter, note_next, std::nullopt};

// A menu with a state of its own: what its state-taking steps and actions saw.
struct Visits {
    std::vector<std::string> calls;
};
FunctionKey beta_counted(Editor&, Visits& visits) {
    visits.calls.push_back("BETA");
    return FunctionKey::kNone;
}
void next_counted(Editor&, Visits& visits) {
    visits.calls.push_back("next");
}
constexpr MenuKeyWith<Visits> kCountedKeys[] = {{1, "ALPHA", alpha}, {4, "BETA", beta_counted}};
const MenuWith<Visits> kCountedMenu{kLayout, kCountedKeys, note_enter, next_counted, std::nullopt};

class MenuFrame : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::optional<MenuEnd> run(const Keys& script) {
        std::optional<MenuEnd> result;
        rig.run(script, [&] { result = run_menu(rig.ed, kMenu); });
        return result;
    }
    Rig rig;
    Log log;
};

TEST_F(MenuFrame, PaintsTheLayout) {
    rig.ed.params[Param::kPrint].assign("C:\\DRV\\PD04.DRV");
    run({});
    EXPECT_EQ(rig.text(1), "PRINT=C:\\DRV\\PD04.DRV");
    EXPECT_EQ(rig.text(2), "MOUSE=");
    EXPECT_EQ(rig.text(19), seen::kBanner);
    EXPECT_EQ(rig.text(20), "Test Menu");
    EXPECT_EQ(rig.text(21), "ALPHA F1");
    EXPECT_EQ(rig.text(22), "        BETA F4");
    EXPECT_EQ(rig.text(23), "");
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    EXPECT_EQ(rig.text(25), "");
}

TEST_F(MenuFrame, HighlightsTheWordWhileItsActionRuns) {
    run(fkey(1));
    ASSERT_EQ(log.calls, std::vector<std::string>{"ALPHA"});
    EXPECT_EQ(log.word_attr[0], 0x70);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(rig.attr(21, c), 0x07);
    EXPECT_EQ(rig.attr(21, 6), 0x07);
    EXPECT_EQ(rig.text(21), "ALPHA F1");
}

TEST_F(MenuFrame, PendingKeyRunsAtOnceWithoutThePrompt) {
    run(fkey(7));
    ASSERT_EQ(log.calls, (std::vector<std::string>{"ALPHA", "BETA"}));
    EXPECT_EQ(log.word_attr[1], 0x70);
    EXPECT_EQ(log.row24[1], "LEFT BY ALPHA");  // no prompt came between the two
}

TEST_F(MenuFrame, NextLeavesWithoutHighlight) {
    EXPECT_EQ(run(fkey(10)), MenuEnd::kNext);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(rig.lit_cells().empty());

    log.give = FunctionKey::kF10;  // an action that hands F10 back leaves the menu too
    EXPECT_EQ(run(fkey(1)), MenuEnd::kNext);
}

TEST_F(MenuFrame, OwnStepsRunOnEnterAndOnNext) {
    rig.ed.screen.print_at(20, 1, "OLD SCREEN", "", true);
    rig.run(fkey(4) + fkey(10), [&] { run_menu(rig.ed, kHookedMenu); });
    EXPECT_EQ(log.calls, (std::vector<std::string>{"enter on blank", "BETA", "next"}));

    log.calls.clear();
    log.give = FunctionKey::kF10;  // F10 handed back by an action runs the step too
    rig.run(fkey(1), [&] { run_menu(rig.ed, kHookedMenu); });
    EXPECT_EQ(log.calls, (std::vector<std::string>{"enter on blank", "ALPHA", "next"}));
}

// Steps and actions that take the state get the object run_menu was given; the others run
// beside them as on any menu.
TEST_F(MenuFrame, StateReachesTheStepsAndActionsThatTakeIt) {
    Visits visits;
    rig.run(fkey(4) + fkey(1) + fkey(4) + fkey(10),
            [&] { run_menu(rig.ed, kCountedMenu, visits); });
    EXPECT_EQ(visits.calls, (std::vector<std::string>{"BETA", "BETA", "next"}));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"enter on blank", "ALPHA"}));
    EXPECT_EQ(log.word_attr, std::vector<std::uint8_t>{0x70});
    EXPECT_TRUE(rig.lit_cells().empty());
}

TEST_F(MenuFrame, CharactersAndKeysWithoutActionDoNothing) {
    rig.keyboard.push(keys("abc1") + enter());
    run({});
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);

    // A key without action, here handed back, prints the prompt again and blanks row 25.
    run(fkey(9) + keys("x"));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    EXPECT_EQ(rig.text(25), "");
    run(ext(platform::scan::kUp) + fkey(4));
    EXPECT_EQ(log.calls, std::vector<std::string>{"BETA"});
}

TEST_F(MenuFrame, LoadAndSaveRule) {
    log.give_file = FileKind::kOther;
    EXPECT_EQ(run(fkey(6)), MenuEnd::kHandOver);  // hands over to the other menu at once

    log.give_file = FileKind::kMain;  // the other result is no function key and is dropped
    EXPECT_FALSE(run(fkey(6)).has_value());
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);

    log.give_file = function_key(4);  // a key that ended LOAD's input runs next
    run(fkey(6));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"LOAD", "LOAD", "LOAD", "BETA"}));

    // Only LOAD and SAVE hand over: an entry's result cannot name a kind of file.
    static_assert(!std::is_convertible_v<FileAction, Action>);
    static_assert(!std::is_convertible_v<FileKind, FunctionKey>);
}

}  // namespace
}  // namespace kescfg
