// The real kescfg given input that is no key: a lone Esc, unknown sequences and bytes that are
// not UTF-8; the two characters no value can hold, which the input line refuses; and a typed
// character in a locale that is not UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/made_locales.h"
#include "tests/support/read_file.h"
#include "tests/support/seen_texts.h"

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

// tmux holds an Esc back for its escape time and sends it with the next key as one Meta key: Esc
// then "other" at LOAD arrives as ESC o, t, h, e, r. Inside a multiplexer that is the Esc key,
// which clears the name, and the letter; elsewhere Alt-O, which the input line ignores.
struct EscLetterCase {
    const char* name;
    std::vector<std::string> env;
    const char* typed;
};

class E2eEscLetter : public KescfgRun, public ::testing::WithParamInterface<EscLetterCase> {};

TEST_P(E2eEscLetter, EscThenALetterAtTheInputLine) {
    const EscLetterCase& c = GetParam();
    Start st;
    st.env = c.env;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    s.send(xterm_f(6));
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kInputRow) == "KESTRA"; }, kWaitMs))
        << dump(s);
    s.send("\x1bo");
    for (char key : std::string("ther")) {
        s.settle(50, 1000);
        s.send(std::string(1, key));
    }
    EXPECT_TRUE(s.wait_until([&] { return s.row_text(kInputRow) == c.typed; }, kWaitMs)) << dump(s);
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

INSTANTIATE_TEST_SUITE_P(Terms, E2eEscLetter,
                         ::testing::Values(EscLetterCase{"Tmux", {"TMUX=/tmp/t,1,0"}, "OTHER"},
                                           EscLetterCase{"Screen", {"STY=1.pts-1.h"}, "OTHER"},
                                           EscLetterCase{"Xterm", {}, "KESTRATHER"}),
                         case_name<EscLetterCase>);

struct GarbageCase {
    const char* name;
    const char* bytes;
};

class E2eGarbageInput : public KescfgRun, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(E2eGarbageInput, TypesNothing) {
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

INSTANTIATE_TEST_SUITE_P(Bytes, E2eGarbageInput,
                         ::testing::Values(GarbageCase{"UnknownVt220Key", "\x1b[99;99~"},
                                           GarbageCase{"WindowTitle", "\x1b]0;title\x07"},
                                           GarbageCase{"StringWithTerminator", "\x1bP1$r0m\x1b\\"},
                                           GarbageCase{"PrivateCsi", "\x1b[?1;2c"},
                                           GarbageCase{"CsiWithIntermediate", "\x1b[2 q"},
                                           GarbageCase{"LoneContinuationByte", "\x80"},
                                           GarbageCase{"ByteFF", "\xff"},
                                           GarbageCase{"OverlongSlash", "\xc0\xaf"},
                                           GarbageCase{"Surrogate", "\xed\xa0\x80"},
                                           GarbageCase{"OutsideCodePage", "\xe2\x82\xbf"},
                                           // Ctrl-J, and the arrow whose byte is Ctrl-Z.
                                           GarbageCase{"LineFeed", "\n"},
                                           GarbageCase{"ArrowThatIsCtrlZ", "\xe2\x86\x92"}),
                         case_name<GarbageCase>);

// --- A typed character in a locale that is not UTF-8 ---

// xterm in a Latin-1 locale sends e acute as the byte E9: stored as code page 437's e acute
// (0x82) and shown as E9 again. The C locale has no such character: the bell rings and nothing is
// stored. The screen reader decodes UTF-8 only, so the raw output is looked at.
struct LocaleCase {
    const char* name;
    const char* lang;
    std::string shown;  // what the output holds after the byte E9 is typed
    std::string saved;  // the configuration file saved after E9 and "a" are typed as PROMPT
};

class E2eLocaleInput : public KescfgRun, public ::testing::WithParamInterface<LocaleCase> {
protected:
    static const support::MadeLocales& made_locales() {
        static const support::MadeLocales locales{{"en_US", "ISO-8859-1"}};
        return locales;
    }
};

TEST_P(E2eLocaleInput, ByteIsReadInLocaleCharset) {
    Start st;
    st.lang = GetParam().lang;
    st.env = {"LOCPATH=" + made_locales().folder()};
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);

    s.send(xterm_f(9));
    ASSERT_TRUE(s.wait_for_text(seen::kPromptEntry, kWaitMs)) << dump(s);
    const std::size_t before = s.output().size();
    s.send("\xe9");
    EXPECT_TRUE(s.wait_until(
        [&] { return s.output().find(GetParam().shown, before) != std::string::npos; }, kWaitMs))
        << dump(s);
    s.send("a\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kPromptRow) == kPrompt; }, kWaitMs))
        << dump(s);

    s.send(xterm_f(8));
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kInputRow) == "KESTRA"; }, kWaitMs))
        << dump(s);
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(seen::kOverwrite, kWaitMs)) << dump(s);
    s.send(" ");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kPromptRow) == kPrompt; }, kWaitMs))
        << dump(s);
    EXPECT_EQ(support::read_file(dir_.path() / "KESTRA.CFG"), GetParam().saved);

    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kPromptRow) == seen::kQuitPrompt; }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

INSTANTIATE_TEST_SUITE_P(Locales, E2eLocaleInput,
                         ::testing::Values(LocaleCase{"Latin1", "en_US.ISO-8859-1", "\xe9",
                                                      "PROMPT=\x82"
                                                      "A\r\n\x1a"},
                                           LocaleCase{"C", "C", "\a", "PROMPT=A\r\n\x1a"}),
                         case_name<LocaleCase>);

}  // namespace
}  // namespace e2e
