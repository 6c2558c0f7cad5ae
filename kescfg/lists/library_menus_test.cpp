/*
 * Drives the two library menus with scripted keys and checks what they leave on the 25-row screen
 * and in the nine LIBR values. A test fills a Rig, hands a menu and a key script to visit, then
 * reads rows, lit cells, cursor and values from that same Rig. Many scripts stop early on purpose:
 * the visit then ends where the menu waits for its next key, with an empty result, and the waiting
 * state can be inspected. MenuEnd::kNext instead shows that F10 left the menu. Values carry over
 * between visits of one Rig, so independent cases build their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kescfg/lists/library_shift.h"
#include "kescfg/lists/list_menus.h"
#include "tests/support/rig.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

using MenuPtr = const Menu*;

// The ranges differ because an insert moves position n to n + 1, which position 9 does not have,
// while a delete can take the last entry.
constexpr const char* kInsertPrompt = "Enter library number to insert (1-8)";
constexpr const char* kDeletePrompt = "Enter library number to delete (1-9)";

// Expected on row 24 both when a LIBR key opens an entry and when INSERT goes on to the entry of
// its new place.
std::string entry_prompt(int n) {
    return "Enter the LIBR" + std::to_string(n) +
           " parameter, a library name with directory and extension (.LBR)";
}

std::string key_text(int n) {
    return "LIBR" + std::to_string(n) + "=";
}

// Runs one visit of a menu; the result is empty when the keys ran out before it returned.
std::optional<MenuEnd> visit(Rig& rig, MenuPtr menu, const Keys& script) {
    return rig.visit(*menu, script);
}

// Takes at most nine values, since i indexes library_slots. A shorter list leaves the later
// parameters as they were, so {"A", longer, "C"} in a new Rig sets LIBR1 to LIBR3.
void fill(Rig& rig, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        rig.ed.params[library_slots[i]].assign(values[i]);
}

// Copies the texts into strings, so that the whole list compares with a vector such as kFull in
// one step.
std::vector<std::string> libraries(const Rig& rig) {
    std::vector<std::string> out;
    for (Param p : library_slots) out.emplace_back(rig.ed.params.get(p));
    return out;
}

// Nine different values: a shift by one place changes the list visibly, and a delete finds no
// equal neighbours to empty beyond the leftover copy at the end.
const std::vector<std::string> kFull = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"};

TEST(LibraryMenus, Screens) {
    // Row and col count from 1, so the check takes 1 off col to index the row's string.
    struct Word {
        const char* text;
        int row;
        int col;
    };
    struct Case {
        MenuPtr menu;
        const char* title;
        std::string label1;
        std::string label2;
        std::vector<Word> words;
    };
    const Case cases[] = {
        {&library_menu,
         seen::kLibraryMenu,
         "LIBR1 F1        LIBR3 F3        LIBR5 F5        INSERT F7                  ",
         "LIBR2 F2        LIBR4 F4        LIBR6 F6        DELETE F8        NEXT F10  ",
         {{"LIBR1", 21, 1},
          {"F1", 21, 7},
          {"LIBR3", 21, 17},
          {"F3", 21, 23},
          {"LIBR5", 21, 33},
          {"F5", 21, 39},
          {"INSERT", 21, 49},
          {"F7", 21, 56},
          {"LIBR2", 22, 1},
          {"F2", 22, 7},
          {"LIBR4", 22, 17},
          {"F4", 22, 23},
          {"LIBR6", 22, 33},
          {"F6", 22, 39},
          {"DELETE", 22, 49},
          {"F8", 22, 56},
          {"NEXT", 22, 66},
          {"F10", 22, 71}}},
        {&library_menu_part2,
         seen::kLibraryMenuPart2,
         "LIBR7 F1        LIBR9 F3              F5        INSERT F7                  ",
         "LIBR8 F2              F4              F6        DELETE F8        NEXT F10  ",
         {{"LIBR7", 21, 1},
          {"F1", 21, 7},
          {"LIBR9", 21, 17},
          {"F3", 21, 23},
          {"F5", 21, 39},
          {"INSERT", 21, 49},
          {"F7", 21, 56},
          {"LIBR8", 22, 1},
          {"F2", 22, 7},
          {"F4", 22, 23},
          {"F6", 22, 39},
          {"DELETE", 22, 49},
          {"F8", 22, 56},
          {"NEXT", 22, 66},
          {"F10", 22, 71}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Rig rig;
        // Positions 2 and 8 are empty, to show that an empty value still prints its key, as in
        // "LIBR2=".
        fill(rig, {"C:\\LIB\\ONE.LBR", "", "three.lbr", "L4", "L5", "L6", "L7", "", "L9"});
        // Covers the whole screen first, so that a cell the menu fails to clear shows up as # in
        // the rows expected to be blank or shorter.
        for (int r = 1; r <= 25; ++r) rig.ed.screen.print_at(r, 1, std::string(80, '#'), "", false);
        EXPECT_FALSE(visit(rig, c.menu, {}).has_value());

        const char* values[] = {
            "C:\\LIB\\ONE.LBR", "", "three.lbr", "L4", "L5", "L6", "L7", "", "L9"};
        for (int n = 1; n <= 9; ++n) EXPECT_EQ(rig.text(n), key_text(n) + values[n - 1]);
        for (int r = 10; r <= 18; ++r) EXPECT_EQ(rig.text(r), "") << "row " << r;
        EXPECT_EQ(rig.text(19), seen::kBanner);
        EXPECT_EQ(rig.text(20), c.title);
        // The label literals are 75 characters long; five blanks bring them to the full 80, so
        // this also proves that the # marks are gone to the right edge.
        EXPECT_EQ(rig.row(21), c.label1 + std::string(5, ' '));
        EXPECT_EQ(rig.row(22), c.label2 + std::string(5, ' '));
        for (const Word& w : c.words) {
            std::string word = w.text;
            // The blank after the word is compared too, so a longer word would fail. LIBR3 at
            // column 17 reads six characters from index 16: "LIBR3 ".
            EXPECT_EQ(rig.row(w.row).substr(w.col - 1, word.size() + 1), word + " ")
                << word << " at " << w.row << "," << w.col;
        }
        EXPECT_EQ(rig.text(23), "");
        EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
        EXPECT_EQ(rig.text(25), "");
        EXPECT_TRUE(rig.lit_cells().empty());
    }
}

// Each key lights its word alone while its action waits for input.
TEST(LibraryMenus, KeysLightTheirWordWhileTheirActionRuns) {
    // Row and col give the first cell of the word that must be lit; its length gives the number of
    // cells.
    struct Case {
        MenuPtr menu;
        int key;
        std::string word;
        int row;
        int col;
        std::string prompt;
        std::string input;  // row 25 while it waits
    };
    const Case cases[] = {
        {&library_menu, 1, "LIBR1", 21, 1, entry_prompt(1), "L1"},
        {&library_menu, 2, "LIBR2", 22, 1, entry_prompt(2), "L2"},
        {&library_menu, 3, "LIBR3", 21, 17, entry_prompt(3), "L3"},
        {&library_menu, 4, "LIBR4", 22, 17, entry_prompt(4), "L4"},
        {&library_menu, 5, "LIBR5", 21, 33, entry_prompt(5), "L5"},
        {&library_menu, 6, "LIBR6", 22, 33, entry_prompt(6), "L6"},
        {&library_menu, 7, "INSERT", 21, 49, kInsertPrompt, ""},
        {&library_menu, 8, "DELETE", 22, 49, kDeletePrompt, ""},
        {&library_menu_part2, 1, "LIBR7", 21, 1, entry_prompt(7), "L7"},
        {&library_menu_part2, 2, "LIBR8", 22, 1, entry_prompt(8), "L8"},
        {&library_menu_part2, 3, "LIBR9", 21, 17, entry_prompt(9), "L9"},
        {&library_menu_part2, 7, "INSERT", 21, 49, kInsertPrompt, ""},
        {&library_menu_part2, 8, "DELETE", 22, 49, kDeletePrompt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.menu == &library_menu ? "Library Menu F" : "Part 2 F") +
                     std::to_string(c.key));
        Rig rig;
        fill(rig, kFull);
        // The script ends with the function key, so the action is caught while it waits for its
        // first input.
        visit(rig, c.menu, fkey(c.key));
        // The key name beside the word must stay dark: for LIBR1 the lit cells are columns 1 to 5,
        // and F1 starts at column 7.
        EXPECT_EQ(rig.lit_cells(), Rig::cells(c.row, c.col, c.word.size()));
        EXPECT_EQ(rig.text(24), c.prompt);
        EXPECT_EQ(rig.text(25), c.input);
        EXPECT_TRUE(rig.video.cursor_visible());
        // The cursor waits just behind the present value: column 3 after "L1", column 1 on the
        // empty line of a position prompt.
        EXPECT_EQ(rig.cursor_col(), static_cast<int>(c.input.size()) + 1);
    }
}

TEST(LibraryMenus, KeysWithoutActionDoNothing) {
    struct Case {
        MenuPtr menu;
        Keys script;
    };
    // Part 2 shows F4, F5 and F6 without a word, and they must do nothing there. A digit typed at
    // the menu itself is no position, since no INSERT or DELETE has asked for one.
    const Case cases[] = {
        {&library_menu, fkey(9)},
        {&library_menu, platform::ext(platform::scan::kHome)},
        {&library_menu, keys("1") + enter()},
        {&library_menu_part2, fkey(4)},
        {&library_menu_part2, fkey(5)},
        {&library_menu_part2, fkey(6)},
        {&library_menu_part2, fkey(9)},
        // During an entry, F4 ends it and does nothing else.
        {&library_menu_part2, fkey(1) + keys("NEW") + fkey(4)},
    };
    for (const Case& c : cases) {
        Rig rig;
        fill(rig, kFull);
        // An empty result shows that the key did not leave the menu; the checks below show that it
        // is back at its own prompt with no input open.
        EXPECT_FALSE(visit(rig, c.menu, c.script).has_value());
        EXPECT_EQ(libraries(rig), kFull);
        EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
        EXPECT_EQ(rig.text(25), "");
        EXPECT_FALSE(rig.video.cursor_visible());
        EXPECT_TRUE(rig.lit_cells().empty());
    }
}

TEST(LibraryMenus, EntryStoresWhatTheLineEditorGives) {
    struct Case {
        const char* name;
        std::string before;
        Keys typed;
        std::string stored;
    };
    // Esc empties the line before typing. Without it the typed keys are added behind the old
    // value, which is how the last case keeps its small letters and gains a Y.
    const Case cases[] = {
        {"typed letters become capitals", "A LONGER OLD VALUE", esc() + keys("c:\\kes\\parts.lbr"),
         "C:\\KES\\PARTS.LBR"},
        {"an empty line empties it", "OLD", esc(), ""},
        {"no test of the name", "", keys("NOT A LIBRARY"), "NOT A LIBRARY"},
        {"the kept text stays as it was", "c:\\lib\\x.lbr", keys("Y"), "c:\\lib\\x.lbrY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.ed.params[Param::kLibr3].assign(c.before);
        // A neighbour with a value of its own, to show that the entry changes LIBR3 and leaves the
        // next position alone.
        rig.ed.params[Param::kLibr4].assign("L4");
        EXPECT_FALSE(visit(rig, &library_menu, fkey(3) + c.typed + enter()).has_value());
        EXPECT_EQ(rig.ed.params.get(Param::kLibr3), c.stored);
        EXPECT_EQ(rig.text(3), "LIBR3=" + c.stored);
        EXPECT_EQ(rig.text(4), "LIBR4=L4");
        EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
        EXPECT_TRUE(rig.lit_cells().empty());
    }
}

TEST(LibraryMenus, FunctionKeyDuringEntryKeepsValueAndRunsNext) {
    Rig rig;
    fill(rig, kFull);
    // F3 does two things here: it ends the entry of LIBR1 without storing the typed text, then
    // opens the entry of LIBR3.
    visit(rig, &library_menu, fkey(1) + keys("NEW") + fkey(3));
    EXPECT_EQ(libraries(rig), kFull);
    EXPECT_EQ(rig.text(1), "LIBR1=L1");
    EXPECT_EQ(rig.text(24), entry_prompt(3));
    EXPECT_EQ(rig.lit_cells(), Rig::cells(21, 17, 5));

    Rig next;
    fill(next, kFull);
    // F2 on this screen is LIBR8. F10 drops the typed text in the same way and then leaves the
    // menu.
    EXPECT_EQ(visit(next, &library_menu_part2, fkey(2) + keys("NEW") + fkey(10)), MenuEnd::kNext);
    EXPECT_EQ(libraries(next), kFull);
}

TEST(LibraryMenus, ValueEditedOnOneScreenShowsOnTheOther) {
    struct Case {
        MenuPtr edit_on;
        int key;
        MenuPtr shown_on;
        int n;
    };
    // The number n is the position in the list, not the key: F3 on part 2 edits LIBR9. Each case
    // changes a value that the other screen shows but has no key for.
    const Case cases[] = {
        {&library_menu, 2, &library_menu_part2, 2},
        {&library_menu_part2, 3, &library_menu, 9},
    };
    for (const Case& c : cases) {
        Rig rig;
        fill(rig, kFull);
        EXPECT_EQ(
            visit(rig, c.edit_on, fkey(c.key) + esc() + keys("a:new.lbr") + enter() + fkey(10)),
            MenuEnd::kNext);
        // The same Rig is visited again without keys, so the second menu merely draws the values
        // that the first one stored.
        visit(rig, c.shown_on, {});
        EXPECT_EQ(rig.text(c.n), key_text(c.n) + "A:NEW.LBR");
    }
}

TEST(LibraryMenus, PositionIsAskedAgainWithoutMessage) {
    struct Case {
        int key;
        int word_row;  // INSERT or DELETE, at column 49
        const char* typed;
        const char* prompt;
    };
    // INSERT refuses 9, which DELETE accepts. " 1", "-1" and "X9" fail although they contain a
    // usable digit, because the first character decides.
    const Case cases[] = {
        {7, 21, "9", kInsertPrompt}, {7, 21, "0", kInsertPrompt},  {7, 21, "", kInsertPrompt},
        {7, 21, "A", kInsertPrompt}, {7, 21, " 1", kInsertPrompt}, {7, 21, "-1", kInsertPrompt},
        {8, 22, "0", kDeletePrompt}, {8, 22, "", kDeletePrompt},   {8, 22, "X9", kDeletePrompt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("F") + std::to_string(c.key) + " \"" + c.typed + "\"");
        Rig rig;
        fill(rig, kFull);
        visit(rig, &library_menu, fkey(c.key) + keys(c.typed) + enter());
        EXPECT_EQ(libraries(rig), kFull);
        EXPECT_EQ(rig.text(23), "");
        EXPECT_EQ(rig.text(24), c.prompt);
        // The refused text is gone from the input row, so the next try starts on an empty line.
        EXPECT_EQ(rig.text(25), "");
        EXPECT_TRUE(rig.video.cursor_visible());
        EXPECT_EQ(rig.lit_cells(), Rig::cells(c.word_row, 49, 6));
    }
}

TEST(LibraryMenus, OnlyTheFirstCharacterOfThePositionCounts) {
    Rig insert;
    fill(insert, kFull);
    // The 9 is refused, then "12" counts as 1. If the refused 9 stayed on the line, the second try
    // would begin with 9 again and fail. Opening position 1 moves L1 to L8 down and drops L9.
    visit(insert, &library_menu, fkey(7) + keys("9") + enter() + keys("12") + enter());
    EXPECT_EQ(libraries(insert),
              (std::vector<std::string>{"", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"}));
    EXPECT_EQ(insert.text(24), entry_prompt(1));

    Rig del;
    fill(del, kFull);
    // "95" counts as 9, so the last entry is emptied and nothing moves.
    visit(del, &library_menu, fkey(8) + keys("95") + enter());
    EXPECT_EQ(libraries(del),
              (std::vector<std::string>{"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", ""}));
}

TEST(LibraryMenus, FunctionKeyAtThePositionCancels) {
    Rig rig;
    fill(rig, kFull);
    // F8 arrives before Enter, so the typed 3 is dropped with no shift, and DELETE asks for its
    // own position.
    visit(rig, &library_menu, fkey(7) + keys("3") + fkey(8));
    EXPECT_EQ(libraries(rig), kFull);
    EXPECT_EQ(rig.text(24), kDeletePrompt);
    EXPECT_EQ(rig.lit_cells(), Rig::cells(22, 49, 6));

    Rig next;
    fill(next, kFull);
    EXPECT_EQ(visit(next, &library_menu_part2, fkey(8) + keys("1") + fkey(10)), MenuEnd::kNext);
    EXPECT_EQ(libraries(next), kFull);
}

// Both shifts reprint all nine rows, each cleared to its end behind a shorter value.
TEST(LibraryMenus, ShiftsReprintTheRows) {
    const std::string longer(60, 'X');
    Rig del;
    // Deleting position 1 puts "B" on a row that held 60 characters. The move leaves the long text
    // in both 8 and 9, and the comparison of neighbours then empties 9.
    fill(del, {longer, "B", "", "", "", "", "", "", longer});
    visit(del, &library_menu, fkey(8) + keys("1") + enter());
    const char* after_delete[] = {"B", "", "", "", "", "", "", longer.c_str(), ""};
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(del.text(n), key_text(n) + after_delete[n - 1]);
    EXPECT_EQ(del.text(24), seen::kMenuPrompt);
    EXPECT_TRUE(del.lit_cells().empty());

    const char* after_insert[] = {"A", "", longer.c_str(), "C", "", "", "", "", ""};
    // The first round stops in the entry of the new place, to see the shifted rows; the second
    // completes that entry, to see INSERT go dark.
    for (const Keys& typed : {Keys{}, keys("new") + enter()}) {
        Rig ins;
        // Opening position 2 leaves its row empty where the long value stood, and brings that
        // value to row 3 in place of "C".
        fill(ins, {"A", longer, "C"});
        visit(ins, &library_menu_part2, fkey(7) + keys("2") + enter() + typed);
        if (typed.codes().empty()) {
            for (int n = 1; n <= 9; ++n) EXPECT_EQ(ins.text(n), key_text(n) + after_insert[n - 1]);
            // The entry of the new place runs on this screen too.
            EXPECT_EQ(ins.text(24), entry_prompt(2));
        } else {
            EXPECT_EQ(ins.text(2), "LIBR2=NEW");
            EXPECT_EQ(ins.text(24), seen::kMenuPrompt);
            EXPECT_TRUE(ins.lit_cells().empty());
        }
    }
}

TEST(LibraryMenus, InsertStaysLitUntilItsEntryHasFinished) {
    Rig rig;
    fill(rig, kFull);
    // Position 3 is accepted and its entry waits. INSERT is the lit word, not LIBR3 as it would be
    // after F3.
    visit(rig, &library_menu, fkey(7) + keys("3") + enter());
    EXPECT_EQ(rig.text(24), entry_prompt(3));
    EXPECT_EQ(rig.text(25), "");
    EXPECT_EQ(rig.cursor_col(), 1);
    EXPECT_EQ(rig.lit_cells(), Rig::cells(21, 49, 6));

    // A function key ends the entry: the list stays shifted with the new place empty, INSERT goes
    // dark and the key's action runs.
    Rig other;
    fill(other, kFull);
    visit(other, &library_menu, fkey(7) + keys("3") + enter() + keys("TYPED") + fkey(5));
    // Entries 3 to 8 have moved down and L9 is lost. Ending the entry drops "TYPED" but does not
    // undo the shift.
    const std::vector<std::string> shifted = {"L1", "L2", "", "L3", "L4", "L5", "L6", "L7", "L8"};
    EXPECT_EQ(libraries(other), shifted);
    EXPECT_EQ(other.text(3), "LIBR3=");
    EXPECT_EQ(other.text(24), entry_prompt(5));
    EXPECT_EQ(other.lit_cells(), Rig::cells(21, 33, 5));

    Rig next;
    fill(next, kFull);
    // Leaving with F10 from the entry keeps the shifted list as well.
    EXPECT_EQ(visit(next, &library_menu, fkey(7) + keys("3") + enter() + fkey(10)), MenuEnd::kNext);
    EXPECT_EQ(libraries(next), shifted);
}

}  // namespace
}  // namespace kescfg
