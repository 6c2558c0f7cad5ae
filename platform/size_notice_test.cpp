#include "platform/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

TEST(SizeNotice, FitsTheTerminalAndStillNamesTheSizeNeeded) {
    struct Case {
        int cols;
        int rows;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {79, 25, {"Please make this terminal at least 80 columns by 25 rows."}},
        {57, 1, {"Please make this terminal at least 80 columns by 25 rows."}},
        {30, 24, {"Please make this terminal at", "least 80 columns by 25 rows."}},
        {20, 3, {"Please make this", "terminal at least 80", "columns by 25 rows."}},
        {20, 2, {"Make the terminal at", "least 80 x 25."}},
        {40, 1, {"Make the terminal at least 80 x 25."}},
        {14, 1, {"Needs 80 x 25."}},
        {8, 2, {"Needs 80", "x 25."}},
        {7, 1, {"80 x 25"}},
        {4, 2, {"80 x", "25"}},
        {5, 1, {"80x25"}},
        {3, 2, {"80x", "25"}},
        {2, 1, {"80"}},
        {1, 1, {"8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        EXPECT_EQ(size_notice(c.cols, c.rows), c.lines);
    }
}

TEST(SizeNotice, NoLineIsWiderThanTheTerminalNorTallerAtAnySize) {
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
