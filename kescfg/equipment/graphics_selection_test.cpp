/*
 * Tests the graphics selection, which asks for an adapter number and then for colour parameters.
 * GRAPH is written in two steps, the adapter's code after the first prompt and the colour part
 * after the second, so the tests stop or break off at each prompt to see what is stored by then.
 * Refused input must leave GRAPH as the last completed step made it.
 */
#include <gtest/gtest.h>

#include <string>

#include "kescfg/equipment/equipment_actions.h"
#include "tests/support/rig_test.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

constexpr char kNumberPrompt[] = "Select number of described entry and press the enter key. ";
constexpr char kColourPrompt[] =
    "Enter color parameters seperated by commas and press the enter key.";

class GraphicsSelection : public RigTest {
protected:
    // Sets GRAPH anew on each call, so an earlier run's code does not reach the next one.
    std::optional<FunctionKey> run(const char* graph, const Keys& script) {
        rig.ed.params[Param::kGraph].assign(graph);
        return rig.visit(select_graphics, script);
    }
    std::string graph() const { return std::string(rig.ed.params.get(Param::kGraph)); }
};

TEST_F(GraphicsSelection, ListScreenAndNumberPrompt) {
    run("EGA", keys("1x"));
    EXPECT_EQ(rig.text(1), "  GRAPHICS ADAPTER CONFIGURATION");
    EXPECT_EQ(rig.text(2), "");
    EXPECT_EQ(rig.text(3), "1 > AT&T 6300 HI-Res Graphics   640x480");
    EXPECT_EQ(rig.text(10), "8 > IBM EGA with 128K/256K RAM  640x350");
    EXPECT_EQ(rig.text(12), "10> IBM VGA (or compatible)     640x480");
    EXPECT_EQ(rig.text(14), "12> Paradise AutoSwitch EGA 480 640x480");
    EXPECT_EQ(rig.text(18), "16> WYSE WY-700                1280x800");
    for (int r : {19, 20, 21, 22, 25}) EXPECT_EQ(rig.text(r), "") << "row " << r;
    // The prompt ends in a blank, so the full row is compared and not its trimmed text. The 1
    // taken off sizeof is the closing null.
    EXPECT_EQ(rig.row(23).substr(0, sizeof kNumberPrompt - 1), kNumberPrompt);
    EXPECT_EQ(rig.text(24), " 1x");  // echoed from column 2 on
    // One blank is printed on the row before reading, so the echo starts in column 2 and two
    // characters take the cursor to column 4.
    EXPECT_EQ(rig.cursor_col(), 4);
    EXPECT_FALSE(rig.video.cursor_visible());
}

TEST_F(GraphicsSelection, StoresTheCodeAndTheColourPart) {
    struct Case {
        const char* before;
        const char* number;
        Keys colour;          // at the colour prompt
        const char* offered;  // row 25 at the colour prompt
        const char* stored;
    };
    // The old value is offered from its first comma on, or as a lone comma if it has none. A lone
    // comma or an empty line adds nothing to the code, and a missing first comma is put in: "15,1"
    // gives "AT&T,15,1". Without Esc the typing goes on the end, so ",7,1" and 2 make ",7,12".
    const Case cases[] = {
        {"EGA,7,1", "10", enter(), ",7,1", "VGA,7,1"},
        {"", "6", enter(), ",", "CGA"},
        {"HERC", "6", enter(), ",", "CGA"},
        {"EGA", "1", esc() + line("15,1"), ",", "AT&T,15,1"},
        {"EGA", "1", esc() + line(",15,1"), ",", "AT&T,15,1"},
        {"EGA,7,1", "2", esc() + enter(), ",7,1", "G1"},
        {"EGA,7,1", "2", esc() + line(","), ",7,1", "G1"},
        {"EGA,7,1", "3", line("2"), ",7,1", "G2,7,12"},
        {"EGA,7,1", "3", line("a,b"), ",7,1", "G2,7,1A,B"},
        {"VGA,,", "4", enter(), ",,", "HERC,,"},
        {"X", "15", enter(), ",", "3100"},
        {"X", "16", enter(), ",", "WYSE"},
        {"X", "7", enter(), ",", "64KEGA"},
        {"X", "8xyz", enter(), ",", "EGA"},  // the rest of the line is dropped
        {"X", "  +11", enter(), ",", "NECEGA"},
        {"EGA,123456789012", "5", enter(), ",123456789012", "VEC,123456789012"},     // 13 in all
        {"EGA,123456789012345", "5", enter(), ",123456789012", "VEC,123456789012"},  // cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stops at the colour prompt to see the text offered; the run further down goes through to
        // the end.
        run(c.before, line(c.number));
        EXPECT_EQ(rig.text(24), kColourPrompt);
        EXPECT_EQ(rig.text(25), c.offered);
        EXPECT_TRUE(rig.video.cursor_visible());
        EXPECT_EQ(run(c.before, line(c.number) + c.colour), FunctionKey::kNone);
        EXPECT_EQ(graph(), c.stored);
        EXPECT_TRUE(rig.others_changed(Param::kGraph).empty());
        EXPECT_EQ(rig.text(2), "GRAPH=" + std::string(c.stored));  // the Equipment Menu again
        EXPECT_EQ(rig.text(20), seen::kEquipmentMenu);
    }
}

TEST_F(GraphicsSelection, RefusedNumbersAskAgain) {
    // 0, -1 and 17 lie outside the list of 16, "" and "x8" do not start with a number, and the
    // last is too large for 32 bits.
    for (const char* number : {"0", "17", "", "-1", "x8", "99999999999"}) {
        SCOPED_TRACE(number);
        run("EGA,1", line(number));
        EXPECT_EQ(rig.text(24), seen::kIllegalEntry);
        EXPECT_EQ(graph(), "EGA,1");
        // F3 only ends the message. Any part of it left over would be echoed into the next number
        // line, so row 24 must be empty and the cursor back in column 2.
        run("EGA,1", line(number) + fkey(3));  // consumed whole
        EXPECT_EQ(rig.keyboard.remaining(), 0u);
        EXPECT_EQ(rig.row(23).substr(0, sizeof kNumberPrompt - 1), kNumberPrompt);
        EXPECT_EQ(rig.text(24), "");
        EXPECT_EQ(rig.cursor_col(), 2);
        // The first Enter ends the message, then 9 is accepted. The colour part ",1" was set aside
        // before the number prompt and outlasts the refusal.
        EXPECT_EQ(run("EGA,1", line(number) + enter() + line("9") + enter()), FunctionKey::kNone);
        EXPECT_EQ(graph(), "MCGA,1");
    }
}

// A function key at the colour prompt leaves the new code alone stored and is handed back.
TEST_F(GraphicsSelection, FunctionKeyAtTheColourPrompt) {
    for (int key : {10, 2, 5}) {
        EXPECT_EQ(run("EGA,7,1", line("10") + keys("9") + fkey(key)), function_key(key));
        // The code was stored before the colour prompt, and the old ",7,1" would be added only
        // when that prompt is accepted with Enter.
        EXPECT_EQ(graph(), "VGA");
        EXPECT_EQ(rig.text(2), "GRAPH=VGA");
        EXPECT_EQ(rig.text(20), seen::kEquipmentMenu);
        EXPECT_EQ(rig.text(23), "");
    }
}

TEST_F(GraphicsSelection, ColourPartLongerThanThirteenIsRefused) {
    // 13 digits are refused because the comma that would be put before them counts too.
    const Keys too_long = esc() + line("1234567890123");  // 14 with its comma
    run("EGA", line("8") + too_long);
    EXPECT_EQ(rig.text(24), seen::kIllegalEntry);
    // Already the new code: number 8 also stands for EGA, the value that the run began with.
    EXPECT_EQ(graph(), "EGA");
    run("EGA", line("8") + too_long + enter());
    EXPECT_EQ(rig.text(24), kColourPrompt);
    EXPECT_EQ(rig.text(25), "1234567890123");
    // Enter ends the message and Backspace leaves 12 digits, which with the added comma make
    // exactly the 13 allowed.
    EXPECT_EQ(run("EGA", line("8") + too_long + enter() + backspace() + enter()),
              FunctionKey::kNone);
    EXPECT_EQ(graph(), "EGA,123456789012");
    // The same 13 characters with the comma typed: none is added, so none is counted twice.
    EXPECT_EQ(run("EGA", line("8") + esc() + line(",123456789012")), FunctionKey::kNone);
    EXPECT_EQ(graph(), "EGA,123456789012");
}

}  // namespace
}  // namespace kescfg
