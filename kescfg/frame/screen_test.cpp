/*
 * Drives the screen operations on a simulated display and reads back its text, attributes and
 * cursor through the rig. The cases follow the three output routes, which treat attributes and the
 * cursor differently, and check wrapping, scrolling, blanking and mode changes.
 */
#include "kescfg/frame/screen.h"

#include <gtest/gtest.h>

#include "tests/support/rig.h"

namespace kescfg {
namespace {

TEST(Screen, PrintAtWritesBothTextsAndClearsOnRequest) {
    Rig rig;
    Screen& s = rig.ed.screen;
    s.print_at(5, 1, std::string(80, 'X'), "", false);
    s.print_at(5, 3, "KEY=", "VALUE", true);
    // Columns 1 and 2 keep their X, the nine characters fill 3 to 11, and the 69 blanks run from
    // the cursor's column 12 to 80.
    EXPECT_EQ(rig.row(5), "XXKEY=VALUE" + std::string(69, ' '));
    EXPECT_EQ(rig.cursor_row(), 5);
    EXPECT_EQ(rig.cursor_col(), 12);

    s.print_at(6, 1, std::string(80, 'Y'), "", false);
    s.print_at(6, 40, "", "", true);
    EXPECT_EQ(rig.row(6), std::string(39, 'Y') + std::string(41, ' '));

    s.print_at(7, 1, std::string(80, 'Z'), "", false);
    s.print_at(7, 1, "AB", "", false);
    EXPECT_EQ(rig.text(7), "AB" + std::string(78, 'Z'));
}

TEST(Screen, PrintAtKeepsTheCellsAttributes) {
    Rig rig;
    // Five blanks in 0x70 prepare the cells; standard output then replaces the characters but not
    // the attributes.
    rig.ed.screen.write_attr_at(3, 1, "     ", 0x70);
    rig.ed.screen.print_at(3, 1, "AB", "", false);
    EXPECT_EQ(rig.attr(3, 1), 0x70);
    EXPECT_EQ(rig.text(3), "AB");
}

TEST(Screen, LongTextWrapsAndScrolls) {
    Rig rig;
    rig.ed.screen.print_at(1, 75, "0123456789", "", false);
    // Columns 75 to 80 take six of the ten digits; the other four go on at the start of row 2.
    EXPECT_EQ(rig.row(1).substr(74), "012345");
    EXPECT_EQ(rig.text(2), "6789");
    // AB fills columns 79 and 80 of the bottom row, so C forces a scroll: each row moves up one,
    // and the 6789 of row 2 ends in row 1.
    rig.ed.screen.print_at(25, 79, "ABCD", "", false);
    EXPECT_EQ(rig.text(24).substr(78), "AB");  // row 25 moved up
    EXPECT_EQ(rig.text(25), "CD");
    EXPECT_EQ(rig.text(1), "6789");
}

TEST(Screen, ClearToEolFromEitherEnd) {
    Rig rig;
    Screen& s = rig.ed.screen;
    s.print_at(2, 1, std::string(80, 'X'), "", false);
    // In the last column the blanking count is 1, the smallest it gets.
    s.set_cursor(2, 80);
    s.clear_to_eol();
    EXPECT_EQ(rig.row(2), std::string(79, 'X') + " ");
    EXPECT_EQ(rig.cursor_col(), 80);
    s.set_cursor(2, 1);
    s.clear_to_eol();
    EXPECT_EQ(rig.text(2), "");
    EXPECT_EQ(rig.cursor_col(), 1);
}

TEST(Screen, ClearScreenAndRestoredModeLeaveBlanks) {
    Rig rig;
    Screen& s = rig.ed.screen;
    s.save_video_mode();
    s.write_attr_at(10, 10, "LIT", 0x70);
    s.clear_screen();
    EXPECT_TRUE(rig.screen_blank());
    EXPECT_EQ(rig.cursor_row(), 1);
    EXPECT_EQ(rig.cursor_col(), 1);

    s.print_at(12, 5, "TEXT", "", false);
    s.hide_cursor();
    rig.video.set_mode(0x12);
    // Setting the mode again also blanks the display and brings back the cursor hidden above.
    s.restore_video_mode();
    EXPECT_EQ(rig.video.mode(), 3);
    EXPECT_TRUE(rig.screen_blank());
    EXPECT_TRUE(rig.video.cursor_visible());
}

TEST(Screen, HighlightChangesOnlyTheWordsCells) {
    Rig rig;
    Screen& s = rig.ed.screen;
    s.print_at(22, 1, "MOUSE F2        PLOTTER F4", "", false);
    s.write_attr_at(22, 1, "MOUSE", 0x70);
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(rig.attr(22, c), 0x70);
    EXPECT_EQ(rig.attr(22, 6), 0x07);
    // Writing five cells from column 1 leaves the cursor just behind them, as the routine advances
    // it itself.
    EXPECT_EQ(rig.cursor_col(), 6);
    s.write_attr_at(22, 1, "MOUSE", 0x07);
    EXPECT_EQ(rig.text(22), "MOUSE F2        PLOTTER F4");
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(rig.attr(22, c), 0x07);
}

TEST(Screen, EchoUsesTheConsoleAttributeAndSoundsTheBell) {
    Rig rig;
    Screen& s = rig.ed.screen;
    rig.video.set_cursor(0, 0);
    rig.video.write_char_attr(' ', 0x9E, 1);  // blinking yellow on blue under the cursor
    s.take_console_attr();
    s.set_cursor(25, 1);
    s.echo_text("AB");
    EXPECT_EQ(rig.attr(25, 1), 0x1E);
    EXPECT_EQ(rig.cursor_col(), 3);
    // Character 7 sounds the bell and takes no cell, so the column stays 3.
    s.echo_char(7);
    EXPECT_EQ(rig.cursor_col(), 3);
    EXPECT_EQ(rig.video.take_bells(), 1);
    s.save_cursor();
    s.cursor_left();
    EXPECT_EQ(rig.cursor_col(), 2);
    s.restore_cursor();
    EXPECT_EQ(rig.cursor_col(), 3);
}

}  // namespace
}  // namespace kescfg
