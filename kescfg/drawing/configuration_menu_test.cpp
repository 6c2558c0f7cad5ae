/*
 * Feeds scripted keys to the Configuration Menu and checks the screen, the stored parameters and
 * how the menu was left. A run without a result means that the keys ran out while the menu was
 * still waiting; F10 gives MenuEnd::kNext. The parameters start with texts of their own, such as
 * V3 for PANX, so a change to the wrong one can be seen. Each run paints the menu afresh, while
 * the parameters carry over from one run to the next within a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kescfg/drawing/drawing_menus.h"
#include "tests/support/rig_test.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

// Both label lines have 75 characters in steps of 16 columns, so their words begin at columns 1,
// 17, 33, 49 and 65. Checks of a full row add the 5 blanks that make up 80.
constexpr char kLabels1[] =
    "WIDHR F1        PANX F3         PANY F5         RPTX F7         RPTY F9    ";
constexpr char kLabels2[] =
    "DIAG F2         XY F4           CGRID F6        VGRID F8        NEXT F10   ";

using ConfigurationMenu = MenuTest<configuration_menu>;

TEST_F(ConfigurationMenu, PaintsItsScreen) {
    // Three values differ from the prepared texts: the lower-case "on" has to appear as it is
    // stored, and the empty DIAG has to leave its key standing alone.
    rig.ed.params[Param::kPanx].assign("5");
    rig.ed.params[Param::kXy].assign("on");
    rig.ed.params[Param::kDiag].assign("");
    run({});
    // The rows follow the order of the options, not that of the keys: WIHDR has key F1 but stands
    // on row 8.
    const char* values[9] = {"PANX=5",   "PANY=V4",  "RPTX=V5",   "RPTY=V6", "XY=on",
                             "CGRID=V8", "VGRID=V9", "WIHDR=V10", "DIAG="};
    for (int r = 1; r <= 9; ++r) EXPECT_EQ(rig.text(r), values[r - 1]) << "row " << r;
    for (int r = 10; r <= 18; ++r) EXPECT_EQ(rig.text(r), "") << "row " << r;
    EXPECT_EQ(rig.text(19), seen::kBanner);
    EXPECT_EQ(rig.text(20), seen::kConfigurationMenu);
    EXPECT_EQ(rig.row(21), kLabels1 + std::string(5, ' '));
    EXPECT_EQ(rig.row(22), kLabels2 + std::string(5, ' '));
    EXPECT_EQ(rig.text(23), "");
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    EXPECT_EQ(rig.text(25), "");
    // Nothing is lit until a key starts an entry.
    EXPECT_TRUE(rig.lit_cells().empty());
    // Running the menu by itself doesn't count a pass.
    EXPECT_EQ(rig.ed.menu_pass, 0);
}

// Each key starts its option's entry: its label word lit, its prompt on row 24 and the current
// value on row 25.
TEST_F(ConfigurationMenu, EachKeyStartsItsEntry) {
    struct Case {
        int key;
        const char* word;
        int row;
        int col;
        Param option;
        const char* prompt;
    };
    // Odd keys have their words on row 21 and even keys on row 22, at column 1 + 16 * ((key - 1) /
    // 2) in whole numbers: F8 gives 1 + 16 * 3 = 49.
    const Case cases[] = {
        {1, "WIHDR", 21, 1, Param::kWihdr, "Enter KESTRIX's Wire Header parameter,  ON or OFF"},
        {2, "DIAG", 22, 1, Param::kDiag, "Enter KESTRIX's Diagonal LINE parameter,  ON or OFF"},
        {3, "PANX", 21, 17, Param::kPanx, "Enter KESTRIX's X panning rate,  0-19"},
        {4, "XY", 22, 17, Param::kXy,
         "Enter KESTRIX's XY (Cursor Coordinate Window) parameter,  ON or OFF"},
        {5, "PANY", 21, 33, Param::kPany, "Enter KESTRIX's Y panning rate,  0-19"},
        {6, "CGRID", 22, 33, Param::kCgrid, "Enter KESTRIX's Cursor GRID parameter,  ON or OFF"},
        {7, "RPTX", 21, 49, Param::kRptx, "Enter KESTRIX's X repeat offset, -255 to 255"},
        {8, "VGRID", 22, 49, Param::kVgrid, "Enter KESTRIX's Visual GRID parameter,  ON or OFF"},
        {9, "RPTY", 21, 65, Param::kRpty, "Enter KESTRIX's Y repeat offset, -255 to 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Seven characters fill the value, so the cursor has to stand at column 8, just behind
        // them. The text would be no legal ON or OFF, but an entry shows whatever is stored and
        // judges it only at Enter.
        rig.ed.params[c.option].assign("1234567");
        EXPECT_FALSE(run(fkey(c.key)).has_value());
        EXPECT_EQ(rig.text(24), c.prompt);
        EXPECT_EQ(rig.text(25), "1234567");
        EXPECT_EQ(rig.cursor_row(), 25);
        EXPECT_EQ(rig.cursor_col(), 8);
        // Screen columns count from 1 and string positions from 0, hence the - 1.
        EXPECT_EQ(rig.row(c.row).substr(c.col - 1, std::string(c.word).size()), c.word);
        // Compares all lit cells of the screen, so a word still lit from another key would fail as
        // well.
        EXPECT_EQ(rig.lit_cells(), Rig::cells(c.row, c.col, std::string(c.word).size()));
    }
}

// The number options: the entry starts with the old value, which Esc clears before typing.
TEST_F(ConfigurationMenu, NumberEntries) {
    struct Case {
        int key;
        Param option;
        int row;
        std::string typed;
        const char* stored;  // nullptr: refused
    };
    // 65536 is there because it would turn into 0, a number in range, if it were cut to 16 bits;
    // 99999999999 doesn't fit 32 bits either. The number at the start is what is checked, but the
    // whole text is stored, in capitals: "5ab" counts as 5 and becomes "5AB". The length is a
    // limit of its own: "0000019" has 7 characters and is taken, "00000019" has 8 and is refused
    // though it is also 19.
    const Case cases[] = {
        {3, Param::kPanx, 1, "0", "0"},
        {3, Param::kPanx, 1, "19", "19"},
        {3, Param::kPanx, 1, "20", nullptr},
        {3, Param::kPanx, 1, "-1", nullptr},
        {5, Param::kPany, 2, "0", "0"},
        {5, Param::kPany, 2, "19", "19"},
        {5, Param::kPany, 2, "20", nullptr},
        {5, Param::kPany, 2, "-1", nullptr},
        {7, Param::kRptx, 3, "-255", "-255"},
        {7, Param::kRptx, 3, "255", "255"},
        {7, Param::kRptx, 3, "-256", nullptr},
        {7, Param::kRptx, 3, "256", nullptr},
        {7, Param::kRptx, 3, "65536", nullptr},
        {9, Param::kRpty, 4, "-255", "-255"},
        {9, Param::kRpty, 4, "255", "255"},
        {9, Param::kRpty, 4, "-256", nullptr},
        {9, Param::kRpty, 4, "256", nullptr},
        {9, Param::kRpty, 4, "65536", nullptr},
        {9, Param::kRpty, 4, "99999999999", nullptr},
        // Text after the number, blanks, signs and zeros stay as typed.
        {3, Param::kPanx, 1, "5ab", "5AB"},
        {3, Param::kPanx, 1, "  5", "  5"},
        {3, Param::kPanx, 1, "\t5", "\t5"},
        {3, Param::kPanx, 1, "+5", "+5"},
        {3, Param::kPanx, 1, "007", "007"},
        {3, Param::kPanx, 1, "-0", "-0"},
        {3, Param::kPanx, 1, "0000019", "0000019"},
        {7, Param::kRptx, 3, "-255 XY", "-255 XY"},
        {3, Param::kPanx, 1, "5 ", "5 "},
        // No number.
        {3, Param::kPanx, 1, "", nullptr},
        {3, Param::kPanx, 1, "   ", nullptr},
        {7, Param::kRptx, 3, "-", nullptr},
        {7, Param::kRptx, 3, "+", nullptr},
        {7, Param::kRptx, 3, "- 5", nullptr},
        {3, Param::kPanx, 1, "A5", nullptr},
        // Numbers in range whose text does not fit the 7 characters of the value.
        {3, Param::kPanx, 1, "00000019", nullptr},
        {3, Param::kPanx, 1, "5ABCDEFG", nullptr},
        {7, Param::kRptx, 3, std::string(60, '0') + "255", nullptr},
    };
    for (const Case& c : cases) {
        // The quotes make blanks visible in the trace, where "5 " and "5" would look alike.
        SCOPED_TRACE("\"" + c.typed + "\"");
        // Brings the prepared texts back, since an earlier case may have stored a value in the
        // same parameter.
        rig.own_texts();
        // Copied before the run, which may store a new value in this very parameter.
        std::string before(rig.ed.params.get(c.option));
        std::string key(key_of(c.option));
        EXPECT_FALSE(run(fkey(c.key) + esc() + keys(c.typed) + enter()).has_value());
        if (c.stored != nullptr) {
            EXPECT_EQ(rig.ed.params.get(c.option), c.stored);
            std::string shown = key + c.stored;
            // The full row is compared, because a stored value such as "5 " ends in a blank that
            // can't be told from the padding in a trimmed text. The padding also proves that
            // nothing of a longer old value is left behind.
            EXPECT_EQ(rig.row(c.row), shown + std::string(80 - shown.size(), ' '));
            EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
        } else {
            // A refusal leaves both the parameter and its row as they were, and the keys end while
            // the message still waits for one.
            EXPECT_EQ(rig.ed.params.get(c.option), before);
            EXPECT_EQ(rig.text(c.row), key + before);
            EXPECT_EQ(rig.text(24), seen::kIllegalEntry);
        }
        EXPECT_EQ(rig.others_changed(c.option), std::vector<std::string>{});
    }
}

// The key after the message is used up by it. F10 in that place therefore doesn't leave the menu,
// and F5 doesn't start the PANY entry.
TEST_F(ConfigurationMenu, RefusedNumberIsAskedAgainWithTextKept) {
    rig.ed.params[Param::kPanx].assign("7");
    // Any key continues, a function key too, which does nothing else.
    for (const Keys& any : {keys("x"), enter(), fkey(10), fkey(5)}) {
        EXPECT_FALSE(run(fkey(3) + esc() + keys("20") + enter() + any).has_value());
        EXPECT_EQ(rig.text(24), "Enter KESTRIX's X panning rate,  0-19");
        EXPECT_EQ(rig.text(25), "20");
        // The refused "20" is still in the entry, with the cursor behind it at column 3, ready to
        // be corrected.
        EXPECT_EQ(rig.cursor_col(), 3);
        EXPECT_EQ(rig.text(1), "PANX=7");
        // 0x70 is the lit, reversed attribute and 0x07 the normal one: PANX at column 17 stays
        // lit, and PANY at column 33 shows that F5 did nothing.
        EXPECT_EQ(rig.attr(21, 17), 0x70);
        EXPECT_EQ(rig.attr(21, 33), 0x07);
    }

    // Corrected, it is stored.
    EXPECT_FALSE(run(fkey(3) + esc() + keys("20") + enter() + enter() + backspace() + backspace() +
                     keys("19") + enter())
                     .has_value());
    // The second Enter answered the message, and the two backspaces removed "20" before "19" was
    // typed.
    EXPECT_EQ(rig.ed.params.get(Param::kPanx), "19");
    EXPECT_EQ(rig.text(1), "PANX=19");
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    EXPECT_EQ(rig.attr(21, 17), 0x07);

    // A function key leaves the refused entry with the value unchanged.
    rig.ed.params[Param::kPanx].assign("7");
    // Here Enter answers the message, so F10 reaches the entry itself and leaves the menu.
    EXPECT_EQ(run(fkey(3) + esc() + keys("20") + enter() + enter() + fkey(10)), MenuEnd::kNext);
    EXPECT_EQ(rig.ed.params.get(Param::kPanx), "7");
}

TEST_F(ConfigurationMenu, SwitchEntries) {
    struct Case {
        int key;
        Param option;
        int row;
        const char* loaded;
        Keys typed;          // after the loaded value, which the entry starts with
        const char* stored;  // nullptr: refused
    };
    // Capitals are made of what is typed, not of what was loaded: "on" typed after Esc is stored
    // as "ON", while a loaded "on" confirmed with Enter alone is refused. Without Esc the typing
    // goes behind the loaded value, so "ON" and then "OFF" makes "ONOFF", which is refused. Blanks
    // count too, unlike before a number.
    const Case cases[] = {
        {4, Param::kXy, 5, "", keys("on"), "ON"},
        {6, Param::kCgrid, 6, "", keys("off"), "OFF"},
        {8, Param::kVgrid, 7, "", keys("ON"), "ON"},
        {1, Param::kWihdr, 8, "", keys("oFf"), "OFF"},
        {2, Param::kDiag, 9, "OFF", {}, "OFF"},
        {2, Param::kDiag, 9, "on", esc() + keys("on"), "ON"},
        {4, Param::kXy, 5, "OFF", esc() + keys("on"), "ON"},
        {4, Param::kXy, 5, "on", {}, nullptr},
        {4, Param::kXy, 5, "Off", {}, nullptr},
        {6, Param::kCgrid, 6, "", keys("ON "), nullptr},
        {6, Param::kCgrid, 6, "", keys(" ON"), nullptr},
        {8, Param::kVgrid, 7, "", {}, nullptr},
        {1, Param::kWihdr, 8, "", keys("O"), nullptr},
        {1, Param::kWihdr, 8, "", keys("OF"), nullptr},
        {2, Param::kDiag, 9, "ON", keys("OFF"), nullptr},
        {2, Param::kDiag, 9, "", keys("1"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(key_of(c.option)) + c.loaded);
        rig.own_texts();
        // Set after own_texts, which would otherwise replace the loaded value again.
        rig.ed.params[c.option].assign(c.loaded);
        std::string key(key_of(c.option));
        EXPECT_FALSE(run(fkey(c.key) + c.typed + enter()).has_value());
        if (c.stored != nullptr) {
            EXPECT_EQ(rig.ed.params.get(c.option), c.stored);
            EXPECT_EQ(rig.text(c.row), key + c.stored);
            EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
        } else {
            // The refused text isn't stored, so even a loaded value that the entry itself wouldn't
            // accept, such as "on", stays as it was.
            EXPECT_EQ(rig.ed.params.get(c.option), c.loaded);
            EXPECT_EQ(rig.text(c.row), key + c.loaded);
            EXPECT_EQ(rig.text(24), seen::kIllegalEntry);
        }
        EXPECT_EQ(rig.others_changed(c.option), std::vector<std::string>{});
    }
}

TEST_F(ConfigurationMenu, FirstLabelReadsWihdrOnceF1HasRun) {
    run({});
    EXPECT_EQ(rig.row(21).substr(0, 8), "WIDHR F1");

    run(fkey(1));
    // Lighting the word writes the key's own spelling over the label, which is why the letters
    // change together with the attribute.
    EXPECT_EQ(rig.row(21).substr(0, 8), "WIHDR F1");
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(rig.attr(21, c), 0x70);

    run(fkey(1) + esc() + keys("ON") + enter());
    // Storing the value takes the light away but doesn't bring the painted spelling back.
    // substr(5) skips the five letters of WIDHR, so the rest of the line must be untouched.
    EXPECT_EQ(rig.row(21), "WIHDR" + std::string(kLabels1).substr(5) + std::string(5, ' '));
    EXPECT_TRUE(rig.lit_cells().empty());

    run({});  // painted again
    EXPECT_EQ(rig.row(21).substr(0, 8), "WIDHR F1");
}

TEST_F(ConfigurationMenu, FunctionKeyDuringEntryActsAtOnce) {
    rig.ed.params[Param::kPanx].assign("7");
    rig.ed.params[Param::kPany].assign("3");
    // No Enter comes before F5, so the typed "12" is dropped and PANX keeps its "7" while the PANY
    // entry opens with its own value.
    EXPECT_FALSE(run(fkey(3) + keys("12") + fkey(5)).has_value());
    EXPECT_EQ(rig.ed.params.get(Param::kPanx), "7");
    EXPECT_EQ(rig.text(1), "PANX=7");
    EXPECT_EQ(rig.text(24), "Enter KESTRIX's Y panning rate,  0-19");
    EXPECT_EQ(rig.text(25), "3");
    EXPECT_EQ(rig.attr(21, 17), 0x07);
    EXPECT_EQ(rig.attr(21, 33), 0x70);

    // The entry's own key starts it again from the stored value.
    EXPECT_FALSE(run(fkey(3) + keys("12") + fkey(3)).has_value());
    // The typed characters are gone: the entry shows the stored "7" again, and its word is lit as
    // before.
    EXPECT_EQ(rig.text(25), "7");
    EXPECT_EQ(rig.attr(21, 17), 0x70);

    // F9 runs the RPTY entry here.
    EXPECT_FALSE(run(fkey(4) + keys("ON") + fkey(9)).has_value());
    EXPECT_EQ(rig.text(24), "Enter KESTRIX's Y repeat offset, -255 to 255");
    // V7 is the text XY was prepared with; the "ON" typed before F9 was never confirmed.
    EXPECT_EQ(rig.ed.params.get(Param::kXy), "V7");

    // F10 there leaves the menu at once.
    EXPECT_EQ(run(fkey(3) + keys("12") + fkey(10)), MenuEnd::kNext);
    // Leaving with F10 drops the typing just as a change to another entry does, and no label stays
    // lit.
    EXPECT_EQ(rig.ed.params.get(Param::kPanx), "7");
    EXPECT_TRUE(rig.lit_cells().empty());
}

TEST_F(ConfigurationMenu, NextLeavesAndOtherKeysDoNothing) {
    EXPECT_EQ(run(fkey(10)), MenuEnd::kNext);
    EXPECT_TRUE(rig.lit_cells().empty());

    // Shift-F1 has a code of its own and mustn't start the WIHDR entry, nor may the typed digit 5
    // act as F5.
    EXPECT_FALSE(run(keys("abc5") + enter() + ext(platform::scan::kUp) +
                     ext(platform::scan::kShiftF1) + keys("x"))
                     .has_value());
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    EXPECT_EQ(rig.text(25), "");
    EXPECT_TRUE(rig.lit_cells().empty());
    // others_changed leaves out the parameter it is given, so PANX is checked by itself on the
    // next line.
    EXPECT_EQ(rig.others_changed(Param::kPanx), std::vector<std::string>{});
    EXPECT_EQ(rig.ed.params.get(Param::kPanx), "V3");
}

}  // namespace
}  // namespace kescfg
