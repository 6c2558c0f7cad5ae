/*
 * Drives the screen through its public calls and reads the cells back by row and column. Each test
 * starts with a fresh screen, but its steps build on the cursor and cells that earlier ones left,
 * so their order matters.
 */
#include "platform/video.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Video, WriteCharAttrRunsOnAndStopsAtTheEnd) {
    Video v;
    v.set_cursor(0, 78);
    // Covers cells 78 to 81: the last two of row 0 and the first two of row 1.
    v.write_char_attr('X', 0x70, 4);
    EXPECT_EQ(v.cell(0, 79), (Cell{'X', 0x70}));
    EXPECT_EQ(v.cell(1, 1), (Cell{'X', 0x70}));
    EXPECT_EQ(v.cell(1, 2), Cell{});
    EXPECT_EQ(v.cursor_col(), 78);  // the cursor does not move
    v.set_cursor(24, 70);
    v.write_char_attr('Y', 0x07, 1000);  // no cell past the last one is written
    EXPECT_EQ(v.cell(24, 79).ch, 'Y');
}

TEST(Video, TeletypeKeepsAttributesWrapsAndScrolls) {
    Video v;
    v.set_cursor(3, 0);
    v.write_char_attr(' ', 0x70, 2);
    // The cursor is still at column 0, so the A lands on a cell with attribute 0x70.
    v.teletype('A');
    EXPECT_EQ(v.cell(3, 0), (Cell{'A', 0x70}));
    v.set_cursor(24, 79);
    v.teletype('B');
    EXPECT_EQ(v.cell(23, 79).ch, 'B');  // the screen moved up one row
    EXPECT_EQ(v.cell(2, 0), (Cell{'A', 0x70}));
    EXPECT_EQ(v.cursor_row(), 24);
    EXPECT_EQ(v.cursor_col(), 0);
    v.teletype(kBellCode);
    EXPECT_EQ(v.cursor_col(), 0);
    EXPECT_EQ(v.take_bells(), 1);
    EXPECT_EQ(v.take_bells(), 0);
}

TEST(Video, ControlBytesAreStoredAsGlyphs) {
    Video v;
    // None of the eight codes is the bell, so each takes a column; 10 is the fourth, in column 3.
    for (int b : {0, 8, 9, 10, 13, 26, 27, 255}) v.teletype(static_cast<std::uint8_t>(b));
    EXPECT_EQ(v.cursor_col(), 8);
    EXPECT_EQ(v.cell(0, 3).ch, 10);
}

TEST(Video, ModeAndCursorShape) {
    Video v;
    EXPECT_EQ(v.mode(), 3);
    EXPECT_TRUE(v.cursor_visible());
    v.set_cursor_shape(31, 31);
    EXPECT_FALSE(v.cursor_visible());
    v.set_cursor_shape(0, 13);
    EXPECT_TRUE(v.cursor_visible());
    // Fills the home cell, so that the blanking by set_mode shows.
    v.console_out('Q', 0x1F);
    v.set_cursor_shape(31, 31);
    v.set_mode(7);
    EXPECT_EQ(v.cell(0, 0), Cell{});
    EXPECT_TRUE(v.cursor_visible());
    EXPECT_TRUE(Video::is_text_mode(7));
    EXPECT_FALSE(Video::is_text_mode(0x13));
    v.set_cursor(-5, 200);
    EXPECT_EQ(v.cursor_row(), 0);
    EXPECT_EQ(v.cursor_col(), 79);
}

}  // namespace
}  // namespace platform
