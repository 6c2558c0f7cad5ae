// The real kescfg given input that is no key: a lone Esc, unknown sequences and bytes that are
// not UTF-8; and the two characters no value can hold, which the input line refuses.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using e2e::PrintTo;

// --- Input that is no key ---

class E2eInput : public KescfgRun {};

TEST_F(E2eInput, LoneEscAtTheMenuChangesNothing) {
    PtySession& s = start();
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    s.send("\x1b");
    s.settle(500, 3000);
    EXPECT_TRUE(shows_menu(s, equipment_menu())) << dump(s);
    EXPECT_EQ(colour_faults(s), "");
    EXPECT_TRUE(s.running());

    s.send(xterm_f(1));
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << "F1 after a lone Esc" << dump(s);
    confirm_quit(s);
}

struct GarbageCase {
    const char* name;
    const char* bytes;
};

class E2eGarbageInput : public KescfgRun, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(E2eGarbageInput, TypesNothingAndBreaksNothing) {
    const std::string garbage = GetParam().bytes;
    PtySession& s = start();
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);

    // At the menu: the next F-key still opens the confirmation, on an unchanged menu.
    s.send(garbage);
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");

    // In the input line: nothing is typed, and the next character lands alone.
    s.send(garbage);
    s.send("z");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "Z"); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");
    confirm_quit(s);
}

INSTANTIATE_TEST_SUITE_P(Sequences, E2eGarbageInput,
                         ::testing::Values(GarbageCase{"UnknownVt220Key", "\x1b[99;99~"},
                                           GarbageCase{"WindowTitle", "\x1b]0;title\x07"},
                                           GarbageCase{"StringWithTerminator", "\x1bP1$r0m\x1b\\"},
                                           GarbageCase{"PrivateCsi", "\x1b[?1;2c"},
                                           GarbageCase{"CsiWithIntermediate", "\x1b[2 q"},
                                           GarbageCase{"LoneContinuationByte", "\x80"},
                                           GarbageCase{"ByteFF", "\xff"},
                                           GarbageCase{"OverlongSlash", "\xc0\xaf"},
                                           GarbageCase{"Surrogate", "\xed\xa0\x80"},
                                           GarbageCase{"CharacterOutsideCodePage", "\xe2\x82\xbf"},
                                           // Ctrl-J, and the arrow whose byte is Ctrl-Z.
                                           GarbageCase{"LineFeed", "\n"},
                                           GarbageCase{"ArrowThatIsCtrlZ", "\xe2\x86\x92"}),
                         case_name<GarbageCase>);

}  // namespace
}  // namespace e2e
