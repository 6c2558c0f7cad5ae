/*
 * Checks the two list shifts and the comparison they rely on, directly on parameter values without
 * a screen. The shift cases write a list as one line of nine words, load it with set_list, run one
 * operation and compare the line that list_of gives back. Further tests move a long value there
 * and back, and compare pairs of texts in both orders.
 */
#include "kescfg/lists/library_shift.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kescfg {
namespace {

// The nine values as words, a dash for an empty one: "L1 - L2 - - - - - -".
void set_list(ParamValues& values, const std::string& words) {
    // The line must hold nine words: once the words run out, a failed read leaves w unchanged and
    // the last word would fill the remaining positions.
    std::istringstream in(words);
    std::string w;
    for (Param p : library_slots) {
        in >> w;
        values[p].assign(w == "-" ? "" : w);
    }
}

// The reverse of set_list. A dash for an empty value keeps each position visible, so a text in the
// wrong place changes the line.
std::string list_of(const ParamValues& values) {
    std::string out;
    for (Param p : library_slots) {
        if (!out.empty()) out += ' ';
        out += values.get(p).empty() ? std::string("-") : std::string(values.get(p));
    }
    return out;
}

TEST(LibraryShift, InsertAndDelete) {
    enum Op { kInsert, kDelete };
    struct Case {
        std::string before;
        Op op;
        int n;
        std::string after;
    };
    // Deleting 9 returns before any comparison, so nine equal entries lose just the last. Deleting
    // 2 from "L1 L2 L1" leaves two equal neighbours, because the pair of positions 1 and 2 lies
    // before n and is not compared. In the last case the move gives "L2 A a A L3 A L4 L5 L5";
    // going back from the end empties 9, then 4, then 3.
    const Case cases[] = {
        {"L1 L2 L3 L4 L5 L6 L7 L8 L9", kInsert, 1, "- L1 L2 L3 L4 L5 L6 L7 L8"},
        {"L1 L2 L3 L4 L5 L6 L7 L8 L9", kInsert, 8, "L1 L2 L3 L4 L5 L6 L7 - L8"},
        {"L1 L2 - - - - - - -", kInsert, 2, "L1 - L2 - - - - - -"},
        {"L1 L2 L3 L4 L5 L6 L7 L8 L9", kDelete, 9, "L1 L2 L3 L4 L5 L6 L7 L8 -"},
        {"L1 L1 L1 L1 L1 L1 L1 L1 L1", kDelete, 9, "L1 L1 L1 L1 L1 L1 L1 L1 -"},
        {"L1 L2 L3 L4 L5 L6 L7 L8 L9", kDelete, 3, "L1 L2 L4 L5 L6 L7 L8 L9 -"},
        {"L1 L2 L3 L4 L5 L6 L7 L8 L9", kDelete, 8, "L1 L2 L3 L4 L5 L6 L7 L9 -"},
        {"L1 L2 L2 L3 - - - - -", kDelete, 1, "L2 - L3 - - - - - -"},
        {"L1 abc ABC - - - - - -", kDelete, 1, "abc - - - - - - - -"},
        {"L1 L2 L1 - - - - - -", kDelete, 2, "L1 L1 - - - - - - -"},
        {"L1 L2 L3 L4 L5 L6 L7 L8 L8", kDelete, 1, "L2 L3 L4 L5 L6 L7 L8 - -"},
        // A run of equal neighbours keeps its first member only; apart, equal texts stay.
        {"L1 L2 A a A L3 A L4 L5", kDelete, 1, "L2 A - - L3 A L4 L5 -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.op == kInsert ? "insert " : "delete ") + std::to_string(c.n) + " into " +
                     c.before);
        ParamValues values;
        set_list(values, c.before);
        // Two parameters outside library_slots, which neither shift may touch.
        values[Param::kTitle8].assign("UNTOUCHED");
        values[Param::kBom1].assign("UNTOUCHED");
        if (c.op == kInsert) {
            open_library_place(values, c.n);
        } else {
            remove_library(values, c.n);
        }
        EXPECT_EQ(list_of(values), c.after);
        EXPECT_EQ(values.get(Param::kTitle8), "UNTOUCHED");
        EXPECT_EQ(values.get(Param::kBom1), "UNTOUCHED");
    }
}

TEST(LibraryShift, FullLengthValuesMoveWhole) {
    ParamValues values;
    const std::string longest(79, 'X');
    values[Param::kLibr1].assign(longest);
    // The long text goes to LIBR2 and the delete brings it back, so a copy that cut it in either
    // direction would fail.
    open_library_place(values, 1);
    EXPECT_EQ(values.get(Param::kLibr2), longest);
    remove_library(values, 1);
    EXPECT_EQ(values.get(Param::kLibr1), longest);
}

TEST(LibraryShift, EqualWithoutRegardToLetterCase) {
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    // Length counts, a trailing blank included. Two empty texts are equal, so a delete also clears
    // places that are already empty, which changes nothing.
    const Case cases[] = {
        {"", "", true},
        {"C:\\LIB\\a.lbr", "c:\\lib\\A.LBR", true},
        {"AZ", "az", true},
        {"ABC", "ABD", false},
        {"AB", "ABC", false},
        {"L1 ", "L1", false},
        // Only letters fold: these pairs differ by the same bit as a letter and its capital.
        {"[", "{", false},
        {"@", "`", false},
        {"\xc0", "\xe0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_library(c.a, c.b), c.same) << c.a << " / " << c.b;
        // The answer must not depend on which text comes first.
        EXPECT_EQ(same_library(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace kescfg
