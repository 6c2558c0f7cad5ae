/*
 * Tests size_notice from two sides: a table fixes the exact lines for chosen sizes, and a sweep
 * over sizes up to 80 x 25 checks that the lines fit and are not empty. The table shows where one
 * wording gives way to the next, the sweep that no size in between breaks the limits.
 */
#include "platform/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Joins with a blank, so a number split between two lines is not found as a whole.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

TEST(SizeNotice, SaysTheSizeThereIsAndTheSizeNeededInWhatFits) {
    struct Case {
        int cols;
        int rows;
        bool in_tmux;
        std::vector<std::string> lines;
    };
    // Neighbouring cases differ by little: 20 x 3 holds the form with the current size in exactly
    // three lines, while 20 x 2 drops to the next one. In tmux at 80 x 1 neither tmux wording fits
    // on one line, so the general one is used.
    const Case cases[] = {
        {80,
         24,
         false,
         {"This terminal is 80 x 24. Please make it at least 80 columns by 25 rows: a",
          "bigger window, or a smaller font."}},
        {79, 1, false, {"This terminal is 79 x 1. Please make it at least 80 columns by 25 rows."}},
        {80,
         24,
         true,
         {"This tmux pane is 80 x 24. Please make it at least 80 columns by 25 rows. tmux's",
          "status line takes a row: turn it off with tmux set status off, or make the",
          "window taller."}},
        {80,
         2,
         true,
         {"This tmux pane is 80 x 2. Please make it at least 80 columns by 25 rows. Try",
          "tmux set status off."}},
        {80, 1, true, {"This terminal is 80 x 1. Please make it at least 80 columns by 25 rows."}},
        {57, 1, false, {"57 x 1: make the terminal at least 80 x 25."}},
        {30,
         24,
         false,
         {"This terminal is 30 x 24.", "Please make it at least 80", "columns by 25 rows: a bigger",
          "window, or a smaller font."}},
        {20, 3, false, {"20 x 3: make the", "terminal at least 80", "x 25."}},
        {20, 2, false, {"Make the terminal at", "least 80 x 25."}},
        {40, 1, false, {"Make the terminal at least 80 x 25."}},
        {14, 1, false, {"Needs 80 x 25."}},
        {8, 2, false, {"Needs 80", "x 25."}},
        {7, 1, false, {"80 x 25"}},
        {4, 2, false, {"80 x", "25"}},
        {5, 1, false, {"80x25"}},
        {3, 2, false, {"80x", "25"}},
        {2, 1, false, {"80"}},
        {1, 1, false, {"8"}},
    };
    for (const Case& c : cases) {
        // Names the size in the failure message, as the cases share one loop.
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows) +
                     (c.in_tmux ? " in tmux" : ""));
        EXPECT_EQ(size_notice(c.cols, c.rows, c.in_tmux), c.lines);
    }
}

TEST(SizeNotice, FitsTheTerminalAtAnySize) {
    for (int cols = 1; cols <= 80; ++cols) {
        for (int rows = 1; rows <= 25; ++rows) {
            std::vector<std::string> lines = size_notice(cols, rows);
            ASSERT_FALSE(lines.empty());
            ASSERT_LE(lines.size(), static_cast<std::size_t>(rows)) << cols << " x " << rows;
            for (const std::string& line : lines) {
                ASSERT_FALSE(line.empty());
                ASSERT_LE(line.size(), static_cast<std::size_t>(cols)) << cols << " x " << rows;
            }
            // Where a form fits, it is whole: both numbers of the size needed are in it.
            if ((cols >= 3 && rows >= 2) || cols >= 5) {
                std::string text = joined(lines);
                EXPECT_NE(text.find("80"), std::string::npos) << cols << " x " << rows;
                EXPECT_NE(text.find("25"), std::string::npos) << cols << " x " << rows;
            }
        }
    }
}

}  // namespace
}  // namespace platform
