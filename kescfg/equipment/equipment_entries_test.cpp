/*
 * Runs the four text entries alone and then through the Equipment Menu. Each run sets the starting
 * value, plays a key script and gives the entry's result, or no result if the keys ran out while
 * it was waiting. Runs that stop early show the prompts and the refusal message; complete ones
 * show what is stored, which row is reprinted and that no other parameter has changed.
 */
#include <gtest/gtest.h>

#include <string>

#include "kescfg/equipment/equipment_actions.h"
#include "kescfg/equipment/equipment_menu.h"
#include "tests/support/rig_test.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

using Entry = Action;

constexpr char kPlotterRow23[] =
    "Enter plotter type, HI (Houston Instrument), HP (Hewlett-Packard)";
constexpr char kPlotterRow24[] =
    "or RO (Roland/Taxan)  with optional comma and init string  (HI,V3)";

class EquipmentEntries : public RigTest {
protected:
    // Sets the parameter on every call, so a second run in the same test starts from the given
    // value and not from what the first one stored.
    std::optional<FunctionKey> run(Entry entry, Param p, const char* before, const Keys& script) {
        rig.ed.params[p].assign(before);
        return rig.visit(entry, script);
    }
    std::string value(Param p) const { return std::string(rig.ed.params.get(p)); }
};

TEST_F(EquipmentEntries, PlotterPromptOnTwoRows) {
    run(enter_plotter, Param::kPlotter, "HI,V3", {});
    EXPECT_EQ(rig.text(23), kPlotterRow23);
    EXPECT_EQ(rig.text(24), kPlotterRow24);
    EXPECT_EQ(rig.text(25), "HI,V3");
    // The cursor stands just after the five characters of "HI,V3".
    EXPECT_EQ(rig.cursor_col(), 6);
    EXPECT_TRUE(rig.video.cursor_visible());
}

TEST_F(EquipmentEntries, PlotterNeedsHiHpOrRo) {
    struct Case {
        const char* before;
        Keys typed;
        bool accepted;
        const char* stored;  // when accepted
    };
    // Only the first two letters decide, so HPGL and ROX pass while " HI" and XHI fail. The check
    // wants capitals: typed letters are turned into them, but a loaded "hi" stays small and is
    // refused until it is typed again.
    const Case cases[] = {
        {"", line("hi,v3"), true, "HI,V3"},  // typed in small letters, stored in capitals
        {"", line("hp"), true, "HP"},
        {"", line("ro"), true, "RO"},
        {"", line("HPGL"), true, "HPGL"},
        {"", line("ROX"), true, "ROX"},
        {"HI,V3", enter(), true, "HI,V3"},
        {"hi", esc() + line("hi"), true, "HI"},  // a loaded value typed again
        {"hi", enter(), false, ""},              // as loaded, in small letters
        {"hp,x", enter(), false, ""},
        {"", enter(), false, ""},
        {"", line("H"), false, ""},
        {"", line("H1"), false, ""},
        {"", line(" HI"), false, ""},
        {"", line("XHI"), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + std::string(" / ") + c.stored);
        std::optional<FunctionKey> result = run(enter_plotter, Param::kPlotter, c.before, c.typed);
        if (c.accepted) {
            EXPECT_EQ(result, FunctionKey::kNone);
            EXPECT_EQ(value(Param::kPlotter), c.stored);
            EXPECT_EQ(rig.text(5), "PLOTTER=" + std::string(c.stored));
            EXPECT_EQ(rig.text(23), "");
        } else {
            // No result: after the refusal the entry is still waiting when the script ends.
            EXPECT_FALSE(result.has_value());
            EXPECT_EQ(value(Param::kPlotter), c.before);
            EXPECT_EQ(rig.text(24), seen::kIllegalEntry);
            // After one key press both prompt rows again, the refused text offered.
            std::string refused = rig.ed.edit_buf.view().data();
            // The added F2 only ends the message. It is used up there and does not leave the entry
            // as a function key would at the prompt.
            run(enter_plotter, Param::kPlotter, c.before, c.typed + fkey(2));
            EXPECT_EQ(rig.text(23), kPlotterRow23);
            EXPECT_EQ(rig.text(24), kPlotterRow24);
            EXPECT_EQ(rig.text(25), refused);
            EXPECT_EQ(rig.keyboard.remaining(), 0u);
        }
        EXPECT_TRUE(rig.others_changed(Param::kPlotter).empty());
    }
}

TEST_F(EquipmentEntries, TextEntriesTakeAnyText) {
    struct Case {
        Entry entry;
        Param param;
        const char* prompt;
        int row;
        Keys typed;
        const char* stored;
    };
    const char* plotc = "Enter com port number (1,2), a comma, and baud rate (0-7)";
    const char* mouse =
        "Enter horizontal sensitivity (1-10), a comma, and vertical sensitivity (1-10)";
    const char* prompt = "Enter the prompt -  floppy disk-based systems only";
    // The numbers in the prompts are advice and are not checked: "3,9" is stored although the
    // prompt names ports 1 and 2 and rates 0 to 7. Esc first removes the loaded OLD; Enter alone
    // keeps it.
    const Case cases[] = {
        {enter_plotc, Param::kPlotc, plotc, 3, esc() + line("3,9"), "3,9"},
        {enter_plotc, Param::kPlotc, plotc, 3, esc() + line("any text"), "ANY TEXT"},
        {enter_plotc, Param::kPlotc, plotc, 3, esc() + enter(), ""},
        {enter_mouse, Param::kMouse, mouse, 6, esc() + line("1,10"), "1,10"},
        {enter_mouse, Param::kMouse, mouse, 6, esc() + line("10,10"), "10,10"},
        {enter_mouse, Param::kMouse, mouse, 6, esc() + line("12345678"), "12345678"},
        {enter_mouse, Param::kMouse, mouse, 6, esc() + enter(), ""},
        {enter_prompt, Param::kPrompt, prompt, 4, esc() + line("insert disk 2"), "INSERT DISK 2"},
        {enter_prompt, Param::kPrompt, prompt, 4, esc() + enter(), ""},
        {enter_prompt, Param::kPrompt, prompt, 4, enter(), "OLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt + std::string(" / ") + c.stored);
        rig.own_texts();
        // With no keys the entry stops at its prompt, which shows the loaded value. The next run
        // starts again from OLD and stores.
        run(c.entry, c.param, "OLD", {});
        EXPECT_EQ(rig.text(24), c.prompt);
        EXPECT_EQ(rig.text(25), "OLD");
        EXPECT_EQ(run(c.entry, c.param, "OLD", c.typed), FunctionKey::kNone);
        EXPECT_EQ(value(c.param), c.stored);
        EXPECT_EQ(rig.text(c.row), std::string(key_of(c.param)) + c.stored);
        EXPECT_TRUE(rig.others_changed(c.param).empty());
    }
}

TEST_F(EquipmentEntries, MouseRefusesMoreThanEightCharacters) {
    // "10,10,10" has exactly 8 characters and fits; "10,10,100" has 9. Esc clears the loaded
    // "1,1", which would otherwise stand before the typed text.
    run(enter_mouse, Param::kMouse, "1,1", esc() + line("10,10,10"));
    EXPECT_EQ(value(Param::kMouse), "10,10,10");
    run(enter_mouse, Param::kMouse, "1,1", esc() + line("10,10,100"));
    EXPECT_EQ(rig.text(24), seen::kIllegalEntry);
    EXPECT_EQ(value(Param::kMouse), "1,1");
    // The last Enter only ends the message. The text comes back at full length, not cut to the 8
    // characters that the parameter holds.
    run(enter_mouse, Param::kMouse, "1,1", esc() + line("10,10,100") + enter());
    EXPECT_EQ(rig.text(25), "10,10,100");
}

TEST_F(EquipmentEntries, FunctionKeyLeavesValueAndIsHandedBack) {
    const Entry entries[] = {enter_plotter, enter_plotc, enter_mouse, enter_prompt};
    // In step with the entries above: position i of both arrays belongs to the same key.
    const Param params[] = {Param::kPlotter, Param::kPlotc, Param::kMouse, Param::kPrompt};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(key_of(params[i]));
        // Old text on row 23 shows which entries touch that row.
        rig.ed.screen.print_at(23, 1, "OLD ROW 23", "", true);
        // The key comes back as the result and the typed XY is dropped. "1,2" names no plotter,
        // but a function key leaves before the text is checked.
        EXPECT_EQ(run(entries[i], params[i], "1,2", keys("XY") + fkey(10)), FunctionKey::kF10);
        EXPECT_EQ(value(params[i]), "1,2");
        if (i == 0) {
            EXPECT_EQ(rig.text(23), "");  // the plotter prompt's first row is cleared
        }
    }
}

// On the Equipment Menu each key lights its word while its entry waits, and a function key at
// an entry's prompt runs that key's action at once.
TEST_F(EquipmentEntries, EquipmentMenuKeys) {
    PrinterSelectionState printer;
    struct Case {
        int key;
        int row;
        int col;
        std::size_t length;
        const char* prompt;
    };
    // Even keys have their word on row 22 and odd ones on row 21, with 16 columns from one key to
    // the next: F7 is the fourth on its row, so its word starts in column 49. The length is that
    // of the word alone, without the key name after it.
    const Case cases[] = {
        {2, 22, 1, 5,
         "Enter horizontal sensitivity (1-10), a comma, and vertical sensitivity (1-10)"},
        {4, 22, 17, 7, kPlotterRow24},
        {7, 21, 49, 5, "Enter com port number (1,2), a comma, and baud rate (0-7)"},
        {9, 21, 65, 6, "Enter the prompt -  floppy disk-based systems only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Past the first pass, so the automatic load does not run in this test.
        rig.ed.menu_pass = 2;
        rig.visit(equipment_menu, printer, fkey(c.key));
        EXPECT_EQ(rig.lit_cells(), Rig::cells(c.row, c.col, c.length));
        EXPECT_EQ(rig.text(24), c.prompt);
        // Tries every ordered pair of the four keys. The lit cells must be exactly those of the
        // second key, which proves that the first key's word went dark.
        for (const Case& next : cases) {
            if (next.key == c.key) continue;
            rig.visit(equipment_menu, printer, fkey(c.key) + fkey(next.key));
            EXPECT_EQ(rig.lit_cells(), Rig::cells(next.row, next.col, next.length));
            EXPECT_EQ(rig.text(24), next.prompt);
        }
        // F10 is not an entry of the key table, yet from within an entry it must end the menu.
        EXPECT_EQ(rig.visit(equipment_menu, printer, fkey(c.key) + fkey(10)), MenuEnd::kNext);
        EXPECT_TRUE(rig.lit_cells().empty());
    }
    // The two list selections are reached the same way: F5 from the menu's prompt and F3 from
    // within the mouse entry.
    rig.visit(equipment_menu, printer, fkey(5));
    EXPECT_EQ(rig.text(1), "  GRAPHICS ADAPTER CONFIGURATION");
    rig.visit(equipment_menu, printer, fkey(2) + fkey(3));
    EXPECT_EQ(rig.text(24), "Enter path name of printer driver.");
}

}  // namespace
}  // namespace kescfg
