// The real kescfg's menus: the QUIT confirmation, the F-keys as each kind of terminal sends them,
// and the menu cycle that NEXT leads through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using e2e::PrintTo;

// --- QUIT ---

class E2eQuit : public KescfgRun {};

TEST_F(E2eQuit, ConfirmationHighlightsQuitEditsAndEnterEnds) {
    PtySession& s = start();
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);

    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "") << "only QUIT is black on light grey";

    s.send("abc");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "ABC"); }, kWaitMs))
        << dump(s);
    s.send("\x7f");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);
    s.send("\x1b");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    s.send("xy");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "XY"); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");
    confirm_quit(s);
}

// --- F-keys as terminals send them ---

struct KeyFormCase {
    const char* name;
    const char* term;
    const char* f1;
    const char* f10;
};

class E2eFunctionKeyForms : public KescfgRun, public ::testing::WithParamInterface<KeyFormCase> {};

// NEXT on every menu starts the next pass of the menu cycle, which opens with the Equipment Menu
// or the File Menu as the configuration name in hand says; either way the keys of the next menu
// work. NEXT during the QUIT confirmation leaves it for the next menu.
TEST_P(E2eFunctionKeyForms, NextAndQuitWork) {
    const KeyFormCase& c = GetParam();
    PtySession& s = start(on_terminal(c.term));
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);

    s.send(next_pass(c.f10));
    s.send(c.f1);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit_on_a_first_menu(s, ""); }, kWaitMs))
        << "NEXT, then QUIT" << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");

    s.send("ab");
    ASSERT_TRUE(s.wait_until([&] { return shows_quit_on_a_first_menu(s, "AB"); }, kWaitMs))
        << dump(s);
    s.send(next_pass(c.f10));
    ASSERT_TRUE(s.wait_until([&] { return shows_a_first_menu(s); }, kWaitMs))
        << "NEXT during the confirmation" << dump(s);
    EXPECT_EQ(colour_faults(s), "");
    EXPECT_TRUE(s.running());

    s.send(c.f1);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit_on_a_first_menu(s, ""); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

constexpr char kAlt1[] = {'\x1b', '1', '\0'};
constexpr char kAlt0[] = {'\x1b', '0', '\0'};

INSTANTIATE_TEST_SUITE_P(
    Terms, E2eFunctionKeyForms,
    ::testing::Values(KeyFormCase{"Xterm", "xterm-256color", xterm_f(1), xterm_f(10)},
                      KeyFormCase{"LinuxConsole", "linux", "\x1b[[A", "\x1b[21~"},
                      KeyFormCase{"Vt220", "xterm-256color", "\x1b[11~", "\x1b[21~"},
                      KeyFormCase{"AltDigits", "xterm-256color", kAlt1, kAlt0},
                      KeyFormCase{"LinuxAltDigits", "linux", kAlt1, kAlt0}),
    case_name<KeyFormCase>);

// --- The menu cycle ---

struct CycleCase {
    const char* name;
    std::vector<std::string> args;
    bool file_menu;  // the menu of the first and of every later pass
};

class E2eCycle : public KescfgRun, public ::testing::WithParamInterface<CycleCase> {};

// The first menu of a later pass follows the name of the configuration that the automatic load
// used: KESTRA.CFG, or the name given.
TEST_P(E2eCycle, NextLeadsBackToTheFirstMenu) {
    const CycleCase& c = GetParam();
    Rows menu = c.file_menu ? file_menu() : equipment_menu();
    Start st;
    st.args = c.args;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);

    s.send(next_pass(xterm_f(10)));
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit_on_a_first_menu(s, ""); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(screen_rows(s), quit_confirmation(menu, "")) << "second pass" << dump(s);
    confirm_quit(s);
}

INSTANTIATE_TEST_SUITE_P(Names, E2eCycle,
                         ::testing::Values(CycleCase{"NoName", {}, false},
                                           CycleCase{"OtherName", {"OTHER"}, true}),
                         case_name<CycleCase>);

}  // namespace
}  // namespace e2e
