/*
 * Drives the Title Block Menu with scripted keys and checks the screen and the parameters
 * afterwards. A run without a result means that the keys ended while the menu was still waiting,
 * so the screen can be examined in the middle of an entry. The cases cover painting, storing,
 * dropping an unfinished entry and leaving with NEXT.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kescfg/drawing/drawing_menus.h"
#include "tests/support/rig_test.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

constexpr char kLabels1[] =
    "F1 F1           F3 F3           F5 F5           F7 F7                      ";
constexpr char kLabels2[] =
    "F2 F2           F4 F4           F6 F6           F8 F8           NEXT F10   ";

using TitleBlockMenu = MenuTest<title_block_menu>;

TEST_F(TitleBlockMenu, PaintsItsScreen) {
    // One long and one empty value: an empty field must still show its key, as in "F8=".
    rig.ed.params[Param::kTitle1].assign("MY DRAWING");
    rig.ed.params[Param::kTitle8].assign("");
    run({});
    const char* values[8] = {"F1=MY DRAWING", "F2=V12", "F3=V13", "F4=V14",
                             "F5=V15",        "F6=V16", "F7=V17", "F8="};
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(rig.text(r), values[r - 1]) << "row " << r;
    for (int r = 9; r <= 18; ++r) EXPECT_EQ(rig.text(r), "") << "row " << r;
    EXPECT_EQ(rig.text(19), seen::kBanner);
    EXPECT_EQ(rig.text(20), seen::kTitleBlockMenu);
    // The labels are 75 characters long; five blanks bring them to the 80 columns of a row.
    EXPECT_EQ(rig.row(21), kLabels1 + std::string(5, ' '));
    EXPECT_EQ(rig.row(22), kLabels2 + std::string(5, ' '));
    EXPECT_EQ(rig.text(23), "");
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    EXPECT_EQ(rig.text(25), "");
    EXPECT_TRUE(rig.lit_cells().empty());
    EXPECT_EQ(rig.ed.menu_pass, 0);
}

// Each key edits its field: label lit and prompt shown while it runs, the text stored on Enter
// and the value row reprinted.
TEST_F(TitleBlockMenu, EachKeyEditsItsField) {
    struct Case {
        int key;
        Param field;
        int row;
        int col;
        const char* prompt;
    };
    const Case cases[] = {
        {1, Param::kTitle1, 21, 1, "Enter the F1 parameter,  the drawing name"},
        {2, Param::kTitle2, 22, 1, "Enter the F2 parameter,  the drawing number"},
        {3, Param::kTitle3, 21, 17, "Enter the F3 parameter,  the revision name"},
        {4, Param::kTitle4, 22, 17, "Enter the F4 parameter,  the drawing date"},
        {5, Param::kTitle5, 21, 33, "Enter the F5 parameter, the maximum page number"},
        {6, Param::kTitle6, 22, 33, "Enter the F6 parameter"},
        {7, Param::kTitle7, 21, 49, "Enter the F7 parameter"},
        {8, Param::kTitle8, 22, 49, "Enter the F8 parameter"},
    };
    for (const Case& c : cases) {
        std::string word = "F" + std::to_string(c.key);
        SCOPED_TRACE(word);
        rig.own_texts();
        std::string old(rig.ed.params.get(c.field));

        // The script ends right after the function key, which leaves the entry waiting with its
        // prompt and the stored text on show.
        EXPECT_FALSE(run(fkey(c.key)).has_value());
        EXPECT_EQ(rig.text(24), c.prompt);
        EXPECT_EQ(rig.text(25), old);
        // Columns count from 1 and string positions from 0, hence the col - 1.
        EXPECT_EQ(rig.row(c.row).substr(c.col - 1, 2), word);
        EXPECT_EQ(rig.attr(c.row, c.col), 0x70);
        EXPECT_EQ(rig.attr(c.row, c.col + 1), 0x70);
        // The label holds the word twice, as in "F1 F1". Two lit cells in all prove that only the
        // first of them is lit.
        EXPECT_EQ(rig.lit_cells().size(), 2u);

        // The typed text goes on the end of the loaded one and becomes capitals: V11 is stored as
        // "V11 NEW".
        EXPECT_FALSE(run(fkey(c.key) + keys(" new") + enter()).has_value());
        EXPECT_EQ(rig.ed.params.get(c.field), old + " NEW");
        EXPECT_EQ(rig.text(c.key), word + "=" + old + " NEW");  // value row n for field Fn
        EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
        EXPECT_TRUE(rig.lit_cells().empty());
        EXPECT_EQ(rig.others_changed(c.field), std::vector<std::string>{});
    }
}

TEST_F(TitleBlockMenu, StoresWhatTheLineEditorGives) {
    struct Case {
        int key;
        Param field;
        const char* loaded;
        Keys typed;
        std::string stored;
    };
    // Esc empties the line. Typed letters become capitals, but a loaded "rev a" accepted unchanged
    // keeps its small ones. F5 takes "TWELVE" although its prompt asks for a number, and of 71
    // typed letters the first 70 are kept.
    const Case cases[] = {
        {1, Param::kTitle1, "OLD", esc(), ""},
        {2, Param::kTitle2, "", {}, ""},
        {3, Param::kTitle3, "rev a", {}, "rev a"},
        {4, Param::kTitle4, "1/2/", keys("99 ok"), "1/2/99 OK"},
        {5, Param::kTitle5, "", keys("twelve"), "TWELVE"},
        {5, Param::kTitle5, "12", backspace() + backspace() + keys("-x"), "-X"},
        {6, Param::kTitle6, "", keys(std::string(71, 'a')), std::string(70, 'A')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        rig.own_texts();
        rig.ed.params[c.field].assign(c.loaded);
        EXPECT_FALSE(run(fkey(c.key) + c.typed + enter()).has_value());
        EXPECT_EQ(rig.ed.params.get(c.field), c.stored);
        EXPECT_EQ(rig.text(c.key), "F" + std::to_string(c.key) + "=" + c.stored);
        EXPECT_EQ(rig.others_changed(c.field), std::vector<std::string>{});
    }
}

TEST_F(TitleBlockMenu, F9DoesNothing) {
    // F9 is tried at the menu's own prompt and in the middle of an F1 entry. In the second case
    // the typed AB is dropped, so the field is still V11.
    for (const Keys& before : {Keys{}, fkey(1) + keys("AB")}) {
        EXPECT_FALSE(run(before + fkey(9)).has_value());
        EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
        EXPECT_EQ(rig.text(25), "");
        EXPECT_TRUE(rig.lit_cells().empty());
        EXPECT_EQ(rig.ed.params.get(Param::kTitle1), "V11");
        EXPECT_EQ(rig.text(1), "F1=V11");
        // F7 F7 ends in column 53; the 27 columns after it must be blank, as no F9 label is shown.
        EXPECT_EQ(rig.row(21).substr(53), std::string(27, ' '));
    }
}

TEST_F(TitleBlockMenu, FunctionKeyDuringEntryActsAtOnce) {
    rig.ed.params[Param::kTitle4].assign("1 MAY");
    // F4 breaks off the F1 entry: the A is not stored, the F1 label goes dark and the F4 entry
    // opens with its own value.
    EXPECT_FALSE(run(fkey(1) + keys("A") + fkey(4)).has_value());
    EXPECT_EQ(rig.ed.params.get(Param::kTitle1), "V11");
    EXPECT_EQ(rig.text(24), "Enter the F4 parameter,  the drawing date");
    EXPECT_EQ(rig.text(25), "1 MAY");
    EXPECT_EQ(rig.attr(21, 1), 0x07);
    EXPECT_EQ(rig.attr(22, 17), 0x70);

    // The entry's own key starts it again from the stored value.
    EXPECT_FALSE(run(fkey(1) + keys("A") + fkey(1)).has_value());
    EXPECT_EQ(rig.text(25), "V11");
    EXPECT_EQ(rig.attr(21, 1), 0x70);

    // NEXT also works from within an entry. It ends the menu and drops the typed A.
    EXPECT_EQ(run(fkey(1) + keys("A") + fkey(10)), MenuEnd::kNext);
    EXPECT_EQ(rig.ed.params.get(Param::kTitle1), "V11");
    EXPECT_TRUE(rig.lit_cells().empty());
}

TEST_F(TitleBlockMenu, NextLeavesAndOtherKeysDoNothing) {
    EXPECT_EQ(run(fkey(10)), MenuEnd::kNext);
    EXPECT_TRUE(rig.lit_cells().empty());

    // Neither the character 1 nor Alt-F1 may pass for F1, and Enter has nothing to accept outside
    // an entry.
    EXPECT_FALSE(run(keys("abc1") + enter() + ext(platform::scan::kDown) +
                     ext(platform::scan::kAltF1) + keys("x"))
                     .has_value());
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    EXPECT_EQ(rig.text(25), "");
    EXPECT_TRUE(rig.lit_cells().empty());
    EXPECT_EQ(rig.others_changed(Param::kTitle1), std::vector<std::string>{});
    EXPECT_EQ(rig.ed.params.get(Param::kTitle1), "V11");
}

}  // namespace
}  // namespace kescfg
