/*
 * Checks read_number against a table of texts, each with the number it must give or with nothing,
 * and against views cut out of longer literals. The table varies what stands before the digits,
 * what ends them and how far the number lies beyond the 32-bit range.
 */
#include "kescfg/config/read_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace kescfg {
namespace {

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();

TEST(ReadNumber, Cases) {
    struct Case {
        std::string text;
        std::optional<std::int32_t> number;
    };
    // Each end of the range stands beside its neighbour outside, such as 2147483647 and
    // 2147483648. The last text is given its length of 2, since without it the string would end at
    // the NUL and be merely empty.
    const Case cases[] = {
        {"0", 0},
        {"19", 19},
        {"-255", -255},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"5AB", 5},
        {"12 34", 12},
        {"3-4", 3},
        {"  5", 5},
        {"\t\n\v\f\r 8", 8},
        {"  -12X", -12},
        {"65536", 65536},
        {"-65536", -65536},
        {std::string(40, '0') + "19", 19},
        {"2147483647", kTop},
        {"-2147483648", kBottom},
        {"2147483648", kTop},
        {"-2147483649", kBottom},
        {"99999999999", kTop},
        {"-99999999999", kBottom},
        {std::string(70, '9'), kTop},
        {"-" + std::string(69, '9'), kBottom},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+ 5", std::nullopt},
        {"- 5", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"A5", std::nullopt},
        {"ON", std::nullopt},
        {".5", std::nullopt},
        {std::string("\0"
                     "5",
                     2),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(read_number(c.text), c.number);
    }
}

// A text cut out of a longer one is read only up to its end.
TEST(ReadNumber, StopsAtTheEndOfTheView) {
    std::string_view line = "1234";
    // The characters "34" follow the view directly in memory, so a reader that looked for a NUL
    // would give 1234.
    EXPECT_EQ(read_number(line.substr(0, 2)), 12);
    EXPECT_EQ(read_number(line.substr(0, 0)), std::nullopt);
    std::string_view sign = "-9";
    // The sign is the last character of the view, and the 9 behind it must not count.
    EXPECT_EQ(read_number(sign.substr(0, 1)), std::nullopt);
}

}  // namespace
}  // namespace kescfg
