/*
 * Checks how Dos reads single key presses and edited lines. A scripted keyboard hands it a fixed
 * row of codes, and its echo goes to a Video whose cells, cursor and bell count are then compared.
 * An extended key is two codes in the script, 0 and a scan code. Most tests also check what is
 * left in the script, since a code not taken would turn up in the next read.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/scripted.h"

namespace platform {
namespace {

// Blanks at the end are cut, so a row with nothing on it gives an empty text: find_last_not_of
// then returns npos, and npos + 1 wraps to 0.
std::string screen_row(const Video& v, int row) {
    std::string text;
    for (int c = 0; c < kCols; ++c) text += static_cast<char>(v.cell(row, c).ch);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// F3's scan code, 61, is the code of "=": a read of one press must take it along.
TEST(DosKeyPress, TakesBothCodesOfAnExtendedKey) {
    struct Case {
        const char* name;
        Keys keys;
        KeyPress press;
    };
    const Case cases[] = {
        {"a character", keys("="), {'=', 0}},
        {"a function key", fkey(3), {0, scan::kF1 + 2}},
        {"an arrow", ext(scan::kLeft), {0, scan::kLeft}},
        {"an extended key of no action", ext(scan::kNone), {0, scan::kNone}},
    };
    for (const Case& c : cases) {
        for (bool echo : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (echo ? ", echoed" : ""));
            Video video;
            // The x after the key shows whether the read stopped in the right place. If F3 gave up
            // only its 0, the next read would return "=" (61) instead of x.
            ScriptedKeyboard keyboard(c.keys + keys("x"));
            Dos dos(video, keyboard);
            KeyPress press = echo ? dos.read_key_press_echo() : dos.read_key_press();
            EXPECT_EQ(press, c.press);
            EXPECT_EQ(press.extended(), c.press.code == 0);
            // Only a character is echoed, and only by the echoing form.
            std::string shown = echo && !press.extended() ? std::string(1, press.code) : "";
            EXPECT_EQ(screen_row(video, 0), shown);
            EXPECT_EQ(dos.read_key_press(), (KeyPress{'x', 0}));
        }
    }
}

TEST(DosKeyPress, CtrlBreakBetweenTheTwoCodesGoesToTheHandler) {
    for (bool echo : {false, true}) {
        Video video;
        ScriptedKeyboard keyboard(Keys{0} + ctrl_break() + Keys{scan::kF10});
        Dos dos(video, keyboard);
        int breaks = 0;
        dos.set_break_handler([&] { ++breaks; });
        KeyPress press = echo ? dos.read_key_press_echo() : dos.read_key_press();
        EXPECT_EQ(press, (KeyPress{0, scan::kF10})) << echo;
        EXPECT_EQ(breaks, 1) << echo;
        EXPECT_EQ(keyboard.remaining(), 0u) << echo;
    }
}

// A line of at most five characters, typed at row 3, column 11 (0-based 2, 10).
TEST(DosLineInput, EchoesAndEditsTheLine) {
    struct Case {
        const char* name;
        Keys keys;
        const char* line;
        const char* shown;  // row 3 from column 11 on
        int bells;
    };
    const Case cases[] = {
        {"small letters stay small", keys("7a b") + enter(), "7a b", "7a b", 0},
        {"enter alone", enter(), "", "", 0},
        {"backspace takes back one", keys("123") + backspace() + keys("4") + enter(), "124", "124",
         0},
        {"backspace on an empty line", backspace() + keys("5") + enter(), "5", "5", 0},
        {"esc takes back the line", keys("12") + esc() + keys("3") + enter(), "3", "3", 0},
        {"extended keys ignored", keys("1") + fkey(3) + ext(scan::kLeft) + keys("2") + enter(),
         "12", "12", 0},
        {"past the limit", keys("1234567") + enter(), "12345", "12345", 2},
        {"control codes refused", keys("1\t2") + Keys{1} + enter(), "12", "12", 2},
    };
    for (const Case& c : cases) {
        Video video;
        ScriptedKeyboard keyboard(c.keys);
        Dos dos(video, keyboard);
        video.set_cursor(2, 10);
        // The size of the array is the limit: of the seven characters in "1234567" five are stored
        // and two ring the bell. The line may fill the array, so it is taken by its length n.
        std::array<char, 5> line{};
        std::size_t n = dos.read_line(line);
        EXPECT_EQ(std::string(line.data(), n), c.line) << c.name;
        // screen_row cuts blanks at the end, so an empty line must be expected as "" and not as
        // ten blanks.
        std::string shown = *c.shown ? std::string(10, ' ') + c.shown : "";
        EXPECT_EQ(screen_row(video, 2), shown) << c.name;
        EXPECT_EQ(video.cursor_col(), 10 + static_cast<int>(n)) << c.name;
        EXPECT_EQ(video.take_bells(), c.bells) << c.name;
        EXPECT_EQ(keyboard.remaining(), 0u) << c.name;
    }
}

TEST(DosLineInput, BackspaceFollowsTheEchoBackAcrossAWrap) {
    Video video;
    ScriptedKeyboard keyboard(keys("ABC") + backspace() + backspace() + enter());
    Dos dos(video, keyboard);
    // A lands in column 78, B in 79, and C wraps to column 0 of row 6. The first backspace clears
    // C; the second has to go back up to row 5 and clear B, which leaves the cursor at column 79.
    video.set_cursor(5, 78);
    std::array<char, 8> line{};
    EXPECT_EQ(dos.read_line(line), 1u);
    EXPECT_EQ(screen_row(video, 5), std::string(78, ' ') + "A");
    EXPECT_EQ(screen_row(video, 6), "");
    EXPECT_EQ(video.cursor_row(), 5);
    EXPECT_EQ(video.cursor_col(), 79);
}

TEST(DosLineInput, CtrlBreakGoesToTheHandler) {
    Video video;
    ScriptedKeyboard keyboard(keys("1") + ctrl_break() + keys("2") + enter());
    Dos dos(video, keyboard);
    int breaks = 0;
    dos.set_break_handler([&] { ++breaks; });
    std::array<char, 8> line{};
    // The order in which the two arguments are worked out does not matter: data() is the same
    // pointer before and after the read.
    EXPECT_EQ(std::string(line.data(), dos.read_line(line)), "12");
    EXPECT_EQ(breaks, 1);
}

}  // namespace
}  // namespace platform
