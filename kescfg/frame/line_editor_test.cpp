/*
 * Plays key scripts into a rig and reads back the edit buffer, row 25, the cursor and the bells.
 * The tables and limit cases go through edit(); cases that need a prepared screen or a stored
 * value drive a rig themselves. A script may stop before the input ends, which leaves the result
 * empty and lets the checks see the editor while it still waits for a key.
 */
#include "kescfg/frame/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/rig.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

namespace scan = platform::scan;

// The state after a script. cursor_col counts from 1, so behind the last character of AB it is 3;
// row25 comes without trailing blanks.
struct Edited {
    std::optional<FunctionKey> result;  // empty when the keys ran out before the input ended
    std::string buf;
    std::string row25;
    int cursor_col;
    int bells;
};

// Each call has a rig of its own, so no bell or screen text carries over between cases. When the
// keys run out first, the assignment in the lambda is not reached and result stays empty.
Edited edit(const std::string& kept, const Keys& script, bool start_empty = false) {
    Rig rig;
    rig.ed.edit_buf.assign(kept);
    std::optional<FunctionKey> result;
    rig.run(script, [&] { result = edit_line(rig.ed, start_empty); });
    return {result, std::string(rig.ed.edit_buf.view()), rig.text(25), rig.cursor_col(),
            rig.video.take_bells()};
}

TEST(LineEditor, KeyTable) {
    struct Case {
        const char* name;
        std::string kept;
        Keys script;
        std::string buf;  // the text, and row 25 shows it
        int cursor_col;
    };
    // The three PQRS cases build on each other: the cursor starts at column 5, two Lefts put it on
    // R at 3, X goes in before R and moves it to 4, Delete takes the R under it, and Backspace
    // takes the X and steps back to 3.
    const Case cases[] = {
        {"typing appends at the end", "", keys("AB"), "AB", 3},
        {"small letters become capitals", "", keys("pqr"), "PQR", 4},
        {"a kept text in small letters stays", "abc", keys(""), "abc", 4},
        {"insert inside the text", "PQRS", ext(scan::kLeft) + ext(scan::kLeft) + keys("X"), "PQXRS",
         4},
        {"then Delete removes the R", "PQRS",
         ext(scan::kLeft) + ext(scan::kLeft) + keys("X") + ext(scan::kDelete), "PQXS", 4},
        {"then Backspace removes the X", "PQRS",
         ext(scan::kLeft) + ext(scan::kLeft) + keys("X") + ext(scan::kDelete) + Keys{8}, "PQS", 3},
        {"Left at column 1 does nothing", "A", ext(scan::kLeft) + ext(scan::kLeft), "A", 1},
        {"Right at the end does nothing", "AB", ext(scan::kRight), "AB", 3},
        {"Delete at the end does nothing", "AB", ext(scan::kDelete), "AB", 3},
        {"Backspace at the start does nothing", "AB", ext(scan::kLeft) + ext(scan::kLeft) + Keys{8},
         "AB", 1},
        {"Insert Home End Up Down change nothing", "AB",
         ext(scan::kInsert) + ext(scan::kHome) + ext(scan::kEnd) + ext(scan::kUp) +
             ext(scan::kDown) + ext(scan::kCtrlF1),
         "AB", 3},
        {"Esc clears the text and the row", "HELLO", esc(), "", 1},
        {"typing after Esc starts afresh", "HELLO", esc() + keys("x"), "X", 2},
        {"Backspace at the end", "ABC", Keys{8}, "AB", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edited e = edit(c.kept, c.script);
        // No script here holds Enter or F1 to F10, so the editor must still be waiting; Ctrl-F1 in
        // particular must not pass for F1.
        EXPECT_FALSE(e.result.has_value());
        EXPECT_EQ(e.buf, c.buf);
        EXPECT_EQ(e.row25, c.buf);
        EXPECT_EQ(e.cursor_col, c.cursor_col);
    }
}

TEST(LineEditor, EnterAndFunctionKeysEndTheInput) {
    Edited accepted = edit("ABC", keys("D") + enter());
    EXPECT_EQ(accepted.result, FunctionKey::kNone);
    EXPECT_EQ(accepted.buf, "ABCD");
    EXPECT_EQ(accepted.row25, "ABCD");  // the row keeps the text

    for (int n = 1; n <= 10; ++n) {
        // The typed D stays in the buffer although the input was broken off; keeping the stored
        // value is left to the caller, which returns before it assigns.
        Edited ended = edit("ABC", keys("D") + fkey(n));
        EXPECT_EQ(ended.result, function_key(n));
        EXPECT_EQ(ended.buf, "ABCD");
    }

    // An empty text is a valid input, which is how a value can be cleared.
    Edited cleared = edit("ABC", esc() + enter());
    EXPECT_EQ(cleared.result, FunctionKey::kNone);
    EXPECT_EQ(cleared.buf, "");
}

TEST(LineEditor, StartEmptyIgnoresTheBufferAndBlanksTheRow) {
    Rig rig;
    // Both leftovers must go: a kept buffer would give OLDN, and a row not blanked would read NLD
    // TEXT ON THE ROW.
    rig.ed.screen.print_at(25, 1, "OLD TEXT ON THE ROW", "", false);
    rig.ed.edit_buf.assign("OLD");
    std::optional<FunctionKey> result;
    rig.run(keys("n") + enter(), [&] { result = edit_line(rig.ed, true); });
    EXPECT_EQ(result, FunctionKey::kNone);
    EXPECT_EQ(rig.ed.edit_buf.view(), "N");
    EXPECT_EQ(rig.text(25), "N");
}

TEST(LineEditor, SeventyCharacterLimit) {
    std::string seventy(70, 'A');
    // The 71st character is refused with one bell, and the cursor stays at column 71, just behind
    // the full text.
    Edited full = edit("", keys(seventy) + keys("B"));
    EXPECT_EQ(full.buf, seventy);
    EXPECT_EQ(full.cursor_col, 71);
    EXPECT_EQ(full.bells, 1);

    // Backspace brings the text down to 69, so C fits as the 70th character.
    Edited after_backspace = edit("", keys(seventy) + keys("B") + Keys{8} + keys("C"));
    EXPECT_EQ(after_backspace.buf, std::string(69, 'A') + "C");

    // Inside the text the limit holds as well.
    Edited inside = edit(seventy, ext(scan::kLeft) + keys("X"));
    EXPECT_EQ(inside.buf, seventy);
    EXPECT_EQ(inside.bells, 1);
}

// A line feed in a value would be saved as a line break and a Ctrl-Z would end the file: both
// are refused with the bell, as a character past the limit is. Other control codes are stored.
TEST(LineEditor, LineFeedAndCtrlZAreRefused) {
    struct Case {
        const char* name;
        Keys script;
        std::string buf;  // the text, and row 25 shows it
        int cursor_col;
        int bells;
    };
    const Keys left = ext(scan::kLeft);
    // Codes 9, 11 and 25 stand next to the refused 10 and 26, so the last case shows that just
    // those two are turned away. Its five codes take one column each: 4 + 5 = 9.
    const Case cases[] = {
        {"line feed at the end", Keys{10}, "ABC", 4, 1},
        {"line feed inside", left + Keys{10}, "ABC", 3, 1},
        {"Ctrl-Z at the end", Keys{26}, "ABC", 4, 1},
        {"Ctrl-Z inside", left + left + Keys{26}, "ABC", 2, 1},
        {"typing goes on after them", Keys{10, 26} + keys("d"), "ABCD", 5, 2},
        {"other control codes are stored", Keys{1, 9, 11, 25, 31}, "ABC\x01\x09\x0b\x19\x1f", 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edited e = edit("ABC", c.script);
        EXPECT_EQ(e.buf, c.buf);
        EXPECT_EQ(e.row25, c.buf);
        EXPECT_EQ(e.cursor_col, c.cursor_col);
        EXPECT_EQ(e.bells, c.bells);
    }
}

// The limit of 70 stops insertion but does not cut a longer text that was already in the buffer.
TEST(LineEditor, LongKeptTextIsShownWholeAndOnlyShortened) {
    std::string kept(75, 'K');
    Edited shown = edit(kept, keys(""));
    EXPECT_EQ(shown.row25, kept);
    EXPECT_EQ(shown.cursor_col, 76);

    Edited refused = edit(kept, keys("Z"));
    EXPECT_EQ(refused.buf, kept);
    EXPECT_EQ(refused.bells, 1);

    // Six Backspaces take 75 characters to 69, so Z becomes the 70th; after five the text would
    // still be full and Z refused.
    Keys five_back;
    for (int i = 0; i < 6; ++i) five_back += Keys{8};
    Edited shortened = edit(kept, five_back + keys("Z"));
    EXPECT_EQ(shortened.buf, std::string(69, 'K') + "Z");
}

TEST(LineEditor, RedrawBlanksWhatTheTextNoLongerCovers) {
    Rig rig;
    rig.ed.edit_buf.assign("ABCDEF");
    rig.run(ext(scan::kLeft) + ext(scan::kLeft) + ext(scan::kLeft) + ext(scan::kDelete) +
                ext(scan::kDelete),
            [&] { edit_line(rig.ed, false); });
    // The three Lefts put the cursor on D, and the Deletes take D and E. The full row of 80
    // columns is compared, so an old E or F left in column 5 or 6 would show.
    EXPECT_EQ(rig.row(25), "ABCF" + std::string(76, ' '));
    EXPECT_EQ(rig.cursor_col(), 4);
}

TEST(LineEditor, CursorShowsOnlyWhileEditing) {
    Rig rig;
    rig.ed.screen.hide_cursor();
    bool visible_while_waiting = false;
    rig.run(keys("A"), [&] { edit_line(rig.ed, true); });
    // The script had no Enter, so the editor was still waiting for a key when the run stopped, and
    // its cursor must be on.
    visible_while_waiting = rig.video.cursor_visible();
    EXPECT_TRUE(visible_while_waiting);
    rig.run(enter(), [&] { edit_line(rig.ed, false); });
    EXPECT_FALSE(rig.video.cursor_visible());
}

TEST(EnterTextParam, StoresOnEnterAndKeepsOnFunctionKey) {
    Rig rig;
    TextRef value = rig.ed.params[Param::kPlotc];
    value.assign("1,3");
    std::optional<FunctionKey> result;
    rig.run(keys("x") + enter(),
            [&] { result = enter_text_param(rig.ed, value, "Enter com port", 3, "PLOTC="); });
    EXPECT_EQ(result, FunctionKey::kNone);
    EXPECT_EQ(value.view(), "1,3X");
    EXPECT_EQ(rig.text(3), "PLOTC=1,3X");
    EXPECT_EQ(rig.text(24), "Enter com port");

    // The buffer holds 9 when F10 comes, but the entry returns before storing, so the value stays
    // 1,3X.
    rig.run(esc() + keys("9") + fkey(10),
            [&] { result = enter_text_param(rig.ed, value, "Enter com port", 3, "PLOTC="); });
    EXPECT_EQ(result, FunctionKey::kF10);
    EXPECT_EQ(value.view(), "1,3X");

    rig.run(esc() + enter(),
            [&] { result = enter_text_param(rig.ed, value, "Enter com port", 3, "PLOTC="); });
    EXPECT_EQ(result, FunctionKey::kNone);
    EXPECT_TRUE(value.empty());
    EXPECT_EQ(rig.text(3), "PLOTC=");
}

// A text longer than the value holds is refused, never stored cut short, and asked for again
// with the text kept.
TEST(EnterTextParam, RefusesMoreThanTheValueHolds) {
    const Keys too_long = keys("123456789") + enter();
    // MOUSE holds 8 characters and 9 are typed. The first script stops at the message, the second
    // uses F3 up to dismiss it, and the third then removes the 9 and stores the remaining 8.
    for (const Keys& after : {Keys{}, fkey(3), fkey(3) + backspace() + enter()}) {
        Rig rig;
        TextRef mouse = rig.ed.params[Param::kMouse];
        // The unary plus turns the lambda into a plain function pointer, which cannot capture, so
        // it reaches the value through ed.
        std::optional<FunctionKey> result = rig.visit(
            +[](Editor& ed) {
                return enter_text_param(ed, ed.params[Param::kMouse], "Enter sensitivity", 6,
                                        "MOUSE=");
            },
            too_long + after);
        if (after.codes().empty()) {
            EXPECT_TRUE(mouse.empty());
            EXPECT_EQ(rig.text(24), seen::kIllegalEntry);
        } else if (!result) {
            // The key press after the message was consumed whole; the text is offered again.
            EXPECT_EQ(rig.text(24), "Enter sensitivity");
            EXPECT_EQ(rig.text(25), "123456789");
            EXPECT_TRUE(mouse.empty());
        } else {
            EXPECT_EQ(result, FunctionKey::kNone);
            EXPECT_EQ(mouse.view(), "12345678");
            EXPECT_EQ(rig.text(6), "MOUSE=12345678");
        }
        EXPECT_TRUE(rig.ed.params.get(Param::kDiag).empty());
    }
}

TEST(WaitKeyPress, ConsumesAWholeFunctionKey) {
    Rig rig;
    rig.keyboard.push(fkey(3) + keys("A"));
    wait_key_press(rig.ed);
    // Just the A is left; had the wait read one code of F3, two would remain.
    EXPECT_EQ(rig.keyboard.remaining(), 1u);
    wait_key_press(rig.ed);
    EXPECT_EQ(rig.keyboard.remaining(), 0u);
}

}  // namespace
}  // namespace kescfg
