/*
 * Checks that cutting a value at 70 characters and joining the halves are inverse operations.
 * Tables fix the boundary cases, then random texts go through both orders: split then join must
 * give back the value exactly, while join then split may lengthen the first half with blanks. The
 * helpers wrap the functions in strings, so that the tests compare plain values.
 */
#include "kescfg/lists/bom_halves.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kescfg {
namespace {

struct Halves {
    std::string first;
    std::string last;
};

Halves split(const std::string& value) {
    FixedText<79> first;
    FixedText<79> last;
    // Old content in both targets shows that a split replaces it, even when the new half is empty.
    first.assign("OLD");
    last.assign("OLD");
    split_halves(value, first.ref(), last.ref());
    return {std::string(first.view()), std::string(last.view())};
}

std::string join(const std::string& first, const std::string& last) {
    FixedText<140> value;
    // As in split, the old content must be gone after the join, also when both halves are empty.
    value.assign("OLD");
    join_halves(first, last, value.ref());
    return std::string(value.view());
}

// Seventy characters that show where each one stands.
std::string counted(std::size_t n, char from = 'A') {
    // The letters start over after 26, so counted(30, 'a') runs from a to z and on to d; a shifted
    // or lost character shows up in the comparison.
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(from + i % 26);
    return s;
}

TEST(BomHalves, Split) {
    struct Case {
        std::string value;
        std::string first;
        std::string last;
    };
    // The cut depends on length alone. At 70 characters the last half is empty, at 71 it holds
    // one. Blanks count like other characters: AB and 70 blanks make 72, so two blanks go to the
    // last half.
    const Case cases[] = {
        {"", "", ""},
        {"HEADING", "HEADING", ""},
        {counted(70), counted(70), ""},
        {counted(70) + "Z", counted(70), "Z"},
        {counted(70) + counted(30, 'a'), counted(70), counted(30, 'a')},
        {counted(70) + counted(70, 'a'), counted(70), counted(70, 'a')},
        {"AB" + std::string(68, ' '), "AB" + std::string(68, ' '), ""},
        {"AB" + std::string(70, ' '), "AB" + std::string(68, ' '), "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Halves h = split(c.value);
        EXPECT_EQ(h.first, c.first);
        EXPECT_EQ(h.last, c.last);
    }
}

TEST(BomHalves, Join) {
    struct Case {
        const char* name;
        std::string first;
        std::string last;
        std::string value;
    };
    // Padding depends on whether the last half is empty, not on what it holds: a single blank
    // after A gives 1 + 69 + 1 = 71 characters.
    const Case cases[] = {
        {"both empty", "", "", ""},
        {"no last half: the first alone", "ABC", "", "ABC"},
        {"no last half keeps typed blanks", "ABC   ", "", "ABC   "},
        {"a short first half is filled up to 70", counted(10), "TAIL",
         counted(10) + std::string(60, ' ') + "TAIL"},
        {"only a last half", "", "XYZ", std::string(70, ' ') + "XYZ"},
        {"a full first half needs no blanks", counted(70), "TAIL", counted(70) + "TAIL"},
        {"two full halves", counted(70), counted(70, 'a'), counted(70) + counted(70, 'a')},
        {"a last half of blanks counts as text", "A", " ", "A" + std::string(70, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(join(c.first, c.last), c.value);
    }
}

std::string random_text(std::mt19937& gen, std::size_t length) {
    // Blanks are common, so that values ending in blanks and halves cut inside a run of blanks
    // turn up often.
    std::uniform_int_distribution<int> byte(1, 255);
    // About a third of the characters become blanks; the others come from 1 to 255, so zero bytes
    // do not occur.
    std::bernoulli_distribution blank(0.3);
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += blank(gen) ? ' ' : static_cast<char>(byte(gen));
    return s;
}

TEST(BomHalves, SplitThenJoinGivesBackEveryValue) {
    // The fixed seed repeats the same sequence, so the index in a failure message leads back to
    // the same value.
    std::mt19937 gen(20240213);
    std::uniform_int_distribution<std::size_t> length(0, 140);
    for (int i = 0; i < 5000; ++i) {
        // The first 141 rounds ask for lengths 0 to 140 in turn, so both sides of the cut at 70
        // are reached without relying on chance.
        std::string value = random_text(gen, i <= 140 ? static_cast<std::size_t>(i) : length(gen));
        if (i % 3 == 0)
            value = value.substr(0, value.size() / 2) + std::string(value.size() / 2, ' ');
        Halves h = split(value);
        ASSERT_LE(h.first.size(), kHalfLength) << i;
        ASSERT_LE(h.last.size(), kHalfLength) << i;
        ASSERT_EQ(join(h.first, h.last), value) << "value " << i << " of length " << value.size();
    }
}

// Entering the menu again splits what the last visit joined: the same halves come back, the
// first one filled up with blanks when a last half followed it.
TEST(BomHalves, JoinThenSplitGivesBackTheHalves) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<std::size_t> length(0, 70);
    for (int i = 0; i < 2000; ++i) {
        std::string first = random_text(gen, length(gen));
        std::string last = random_text(gen, length(gen));
        std::string value = join(first, last);
        ASSERT_LE(value.size(), 140u);
        Halves h = split(value);
        ASSERT_EQ(h.last, last);
        // A first half of 10 characters comes back with 60 blanks behind it if a last half
        // followed, and unchanged if none did.
        ASSERT_EQ(h.first, last.empty() ? first : first + std::string(70 - first.size(), ' '));
    }
}

}  // namespace
}  // namespace kescfg
