/*
 * Runs the Bill of Materials Menu on the rig with scripted keys and checks the screen, the entries
 * and the stored parameters. On entry the menu splits BOM1 to BOM3 into six halves, the function
 * keys edit those halves, and F10 joins them back into the parameters. A script that stops before
 * F10 leaves the menu open, which lets a test look at the screen in the middle of a visit or at
 * parameters not yet written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kescfg/lists/list_menus.h"
#include "tests/support/rig.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

// In menu order, so that an index from 0 to 2 picks the same line here and in the cases of
// SplitAndJoin.
const Param kBoms[] = {Param::kBom1, Param::kBom2, Param::kBom3};

// n characters that show where each one stands.
std::string counted(std::size_t n, char from = 'A') {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(from + i % 26);
    return s;
}

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

std::optional<MenuEnd> visit(Rig& rig, BomMenuState& halves, const Keys& script) {
    // The result is empty when the script runs out while the menu is still open, and kNext when
    // F10 ended it.
    return rig.visit(bom_menu, halves, script);
}
// One visit, with halves of its own.
std::optional<MenuEnd> visit(Rig& rig, const Keys& script) {
    // The halves last only for this call; a test that needs them across visits or afterwards uses
    // the overload above.
    BomMenuState halves;
    return visit(rig, halves, script);
}

TEST(BomMenu, Screen) {
    Rig rig;
    // 100 characters split into 70 and 30, while the 70 of BOM2 just fill the first half and leave
    // BOM2+ empty. BOM3 is not set, so both of its rows show the key alone.
    const std::string bom1 = counted(100);
    const std::string bom2 = counted(70, 'a');
    rig.ed.params[Param::kBom1].assign(bom1);
    rig.ed.params[Param::kBom2].assign(bom2);
    // Filling all 25 rows first makes cells the menu fails to clear show up as # in the checks
    // below.
    for (int r = 1; r <= 25; ++r) rig.ed.screen.print_at(r, 1, std::string(80, '#'), "", false);
    EXPECT_FALSE(visit(rig, {}).has_value());

    EXPECT_EQ(rig.text(1), "BOM1=" + bom1.substr(0, 70));
    EXPECT_EQ(rig.text(2), "BOM1+=" + bom1.substr(70));
    EXPECT_EQ(rig.text(3), "BOM2=" + bom2);
    EXPECT_EQ(rig.text(4), "BOM2+=");
    EXPECT_EQ(rig.text(5), "BOM3=");
    EXPECT_EQ(rig.text(6), "BOM3+=");
    for (int r = 7; r <= 18; ++r) EXPECT_EQ(rig.text(r), "") << "row " << r;
    EXPECT_EQ(rig.text(19), seen::kBanner);
    EXPECT_EQ(rig.text(20), seen::kBillOfMaterialsMenu);
    const std::string label1 =
        "BOM1  F1        BOM2  F3        BOM3  F5                                  ";
    const std::string label2 =
        "BOM1+ F2        BOM2+ F4        BOM3+ F6                      NEXT F10   ";
    // The labels are 74 and 73 characters long, so 6 and 7 blanks complete the 80 columns;
    // comparing whole rows also shows that no # is left behind them.
    EXPECT_EQ(rig.row(21), label1 + blanks(6));
    EXPECT_EQ(rig.row(22), label2 + blanks(7));
    struct Word {
        const char* text;
        int row;
        int col;
    };
    const Word words[] = {
        {"BOM1", 21, 1},   {"F1", 21, 7},    {"BOM2", 21, 17}, {"F3", 21, 23},    {"BOM3", 21, 33},
        {"F5", 21, 39},    {"BOM1+", 22, 1}, {"F2", 22, 7},    {"BOM2+", 22, 17}, {"F4", 22, 23},
        {"BOM3+", 22, 33}, {"F6", 22, 39},   {"NEXT", 22, 63}, {"F10", 22, 68},
    };
    for (const Word& w : words) {
        std::string word = w.text;
        // The column counts from 1 and substr from 0. The extra blank in the comparison proves
        // that the word ends there, so BOM1 would not match BOM1+.
        EXPECT_EQ(rig.row(w.row).substr(w.col - 1, word.size() + 1), word + " ")
            << word << " at " << w.row << "," << w.col;
    }
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    EXPECT_EQ(rig.text(25), "");
    EXPECT_TRUE(rig.lit_cells().empty());
    // The values stay whole while the menu is shown.
    EXPECT_EQ(rig.ed.params.get(Param::kBom1), bom1);
}

TEST(BomMenu, KeysLightTheirWordWhileTheirEntryRuns) {
    struct Case {
        int key;
        std::string word;
        int row;
        int col;
        std::string prompt;
        std::string half;
    };
    const std::string first = counted(70);
    const std::string last = counted(5, 'a');
    const Case cases[] = {
        {1, "BOM1", 21, 1,
         "Enter the first 70 characters of the BOM1 parameter,  the BOM heading line", first},
        {2, "BOM1+", 22, 1,
         "Enter the last 70 characters of the BOM1 parameter,  the BOM heading line", last},
        {3, "BOM2", 21, 17,
         "Enter the first 70 characters of the BOM2 parameter, the BOM column identifier", first},
        {4, "BOM2+", 22, 17,
         "Enter the last 70 characters of the BOM2 parameter, the BOM column identifier", last},
        {5, "BOM3", 21, 33,
         "Enter the first 70 characters of the BOM3 parameter, the BOM column fields", first},
        {6, "BOM3+", 22, 33,
         "Enter the last 70 characters of the BOM3 parameter, the BOM column fields", last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("F" + std::to_string(c.key));
        Rig rig;
        // With 75 characters in each parameter, the odd keys open a half of 70 characters and the
        // even keys one of 5, so a key that opened the wrong half would show the wrong text on row
        // 25.
        for (Param p : kBoms) rig.ed.params[p].assign(first + last);
        // The script ends inside the entry, so the word is still lit and the prompt and the half
        // are still on rows 24 and 25.
        visit(rig, fkey(c.key));
        EXPECT_EQ(rig.lit_cells(), Rig::cells(c.row, c.col, c.word.size()));
        EXPECT_EQ(rig.text(24), c.prompt);
        EXPECT_EQ(rig.text(25), c.half);
        // Editing starts behind the existing text: column 71 for a full half, 6 for the short one.
        EXPECT_EQ(rig.cursor_col(), static_cast<int>(c.half.size()) + 1);
    }
}

TEST(BomMenu, KeysWithoutActionDoNothing) {
    // These numbers have no entry in the menu's key table; the prompt stays, no word lights up and
    // the cursor remains hidden.
    for (int key : {7, 8, 9}) {
        Rig rig;
        rig.ed.params[Param::kBom1].assign("HEADING");
        EXPECT_FALSE(visit(rig, fkey(key)).has_value());
        EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
        EXPECT_FALSE(rig.video.cursor_visible());
        EXPECT_TRUE(rig.lit_cells().empty());
        EXPECT_EQ(rig.ed.params.get(Param::kBom1), "HEADING");
    }
}

// Edits reach BOM1 to BOM3 only when NEXT joins the halves.
TEST(BomMenu, SplitAndJoin) {
    struct Case {
        const char* name;
        std::size_t line;  // 0 to 2: BOM1 to BOM3
        std::string before;
        Keys keys;  // F1, F3 or F5 stand for the first half of the line, F2, F4, F6 the last
        std::string after;
    };
    const std::string tail = counted(30, 'a');
    // Escape empties a half before new text is typed, and typed letters arrive in upper case.
    // Enter keeps the edit; another function key drops it and runs its own action. Input stops at
    // 70 characters, so the 71st of counted(71), an S, is lost. Cutting the first half to 10
    // digits moves nothing: 60 blanks hold the tail at character 71.
    const Case cases[] = {
        {"70 characters", 0, counted(70), fkey(10), counted(70)},
        {"100 characters", 1, counted(100), fkey(10), counted(100)},
        {"140 characters", 2, counted(140), fkey(10), counted(140)},
        {"trailing blanks stay", 0, "HEAD" + blanks(100), fkey(10), "HEAD" + blanks(100)},
        {"first half cut to 10", 0, counted(70) + tail,
         fkey(1) + esc() + keys("0123456789") + enter() + fkey(10),
         "0123456789" + blanks(60) + tail},
        {"last half emptied", 1, "SHORT  " + blanks(63) + tail,
         fkey(4) + esc() + enter() + fkey(10), "SHORT  " + blanks(63)},
        {"first half typed with blanks, no last half", 2, "",
         fkey(5) + keys("ab  ") + enter() + fkey(10), "AB  "},
        {"only the last half", 2, "", fkey(6) + keys("xyz") + enter() + fkey(10),
         blanks(70) + "XYZ"},
        {"two full halves", 1, "",
         fkey(3) + keys(counted(70)) + enter() + fkey(4) + keys(counted(70, 'A')) + enter() +
             fkey(10),
         counted(70) + counted(70, 'A')},
        {"a 71st character is not taken", 0, "",
         fkey(1) + keys(counted(71)) + enter() + fkey(2) + keys(counted(71)) + enter() + fkey(10),
         counted(70) + counted(70)},
        {"a function key keeps the half and runs its action", 0, counted(100),
         fkey(1) + keys("NEW") + fkey(2) + keys("!") + enter() + fkey(10), counted(100) + "!"},
        {"F10 during a half joins the halves as they stand", 1, counted(100),
         fkey(4) + esc() + keys("END") + enter() + fkey(3) + keys("NEW") + fkey(10),
         counted(70) + "END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.ed.params[Param::kBom1].assign("BOM1 VALUE");
        rig.ed.params[Param::kBom2].assign(counted(71));
        rig.ed.params[Param::kBom3].assign("");
        std::string others[3];
        // Noted before the line under test gets its own value; that line is left out of the
        // comparison at the end.
        for (std::size_t i = 0; i < 3; ++i) others[i] = rig.ed.params.get(kBoms[i]);
        rig.ed.params[kBoms[c.line]].assign(c.before);

        // The scripts all end with F10, so the visit must report NEXT, and the halves have been
        // joined by then.
        EXPECT_EQ(visit(rig, c.keys), MenuEnd::kNext);
        EXPECT_EQ(rig.ed.params.get(kBoms[c.line]), c.after);
        for (std::size_t i = 0; i < 3; ++i) {
            if (i != c.line) {
                // NEXT writes back all three lines, edited or not, so the untouched ones must
                // survive their split and join unchanged, be they short, 71 characters long or
                // empty.
                EXPECT_EQ(rig.ed.params.get(kBoms[i]), others[i]) << "BOM" << i + 1;
            }
        }
    }
}

TEST(BomMenu, EditsWaitForNext) {
    Rig rig;
    rig.ed.params[Param::kBom1].assign("OLD");
    // Without Escape the typing continues the old text, so ER turns OLD into OLDER. There is no
    // F10 in the script: the rows show the new halves while the parameter still holds OLD.
    visit(rig, fkey(1) + keys("ER") + enter() + fkey(2) + keys("LAST") + enter());
    EXPECT_EQ(rig.text(1), "BOM1=OLDER");
    EXPECT_EQ(rig.text(2), "BOM1+=LAST");
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    EXPECT_EQ(rig.ed.params.get(Param::kBom1), "OLD");
}

TEST(BomMenu, EnteringAgainSplitsTheJoinedValues) {
    Rig rig;
    BomMenuState halves;
    rig.ed.params[Param::kBom1].assign(counted(100));
    // The join stores 10 digits, 60 blanks and the 30 characters of the old last half, again 100
    // in all.
    EXPECT_EQ(visit(rig, halves, fkey(1) + esc() + keys("0123456789") + enter() + fkey(10)),
              MenuEnd::kNext);
    visit(rig, halves, {});
    EXPECT_EQ(rig.row(1).substr(0, 75), "BOM1=0123456789" + blanks(60));
    EXPECT_EQ(rig.text(2), "BOM1+=" + counted(100).substr(70));
    // Ten characters were typed, but the second visit splits the joined value, so the half now
    // carries its padding and is 70 long.
    EXPECT_EQ(halves.bom_first[0].view(), "0123456789" + blanks(60));

    // Halves left from the last visit are not kept: a value changed meanwhile shows as it is.
    Rig loaded;
    BomMenuState loaded_halves;
    EXPECT_EQ(visit(loaded, loaded_halves, fkey(2) + keys("LEFT OVER") + enter() + fkey(10)),
              MenuEnd::kNext);
    loaded.ed.params[Param::kBom1].assign("LOADED");
    // The state still holds LEFT OVER in its last half when this visit starts. If entering did not
    // split anew, F10 would join that old text back into BOM1 and LOADED would be lost.
    EXPECT_EQ(visit(loaded, loaded_halves, fkey(10)), MenuEnd::kNext);
    EXPECT_EQ(loaded.ed.params.get(Param::kBom1), "LOADED");
}

}  // namespace
}  // namespace kescfg
