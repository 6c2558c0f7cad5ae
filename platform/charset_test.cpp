/*
 * Checks how a Charset is chosen from the environment's locale and which bytes it then gives the
 * terminal for a character. Both tests walk a table, put each row's locale in use and build a
 * fresh Charset under it. The rows cover UTF-8, plain ASCII and three locales that the C library
 * converts, with single-byte and double-byte character sets.
 */
#include "platform/charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/made_locales.h"

namespace platform {
namespace {

using Kind = Charset::Kind;

// Held in a function-local static, so the locales are built on the first call and shared by both
// tests.
const support::MadeLocales& made_locales() {
    static const support::MadeLocales locales{
        {"en_US", "ISO-8859-1"}, {"ru_RU", "KOI8-R"}, {"ko_KR", "EUC-KR"}};
    return locales;
}

TEST(Charset, FromTheLocaleOfTheEnvironment) {
    struct Case {
        const char* locale;
        Kind kind;
    };
    const Case cases[] = {
        {"C", Kind::kAscii},
        {"POSIX", Kind::kAscii},
        {"C.UTF-8", Kind::kUtf8},
        {"en_US.ISO-8859-1", Kind::kOther},
        {"ru_RU.KOI8-R", Kind::kOther},
        {"ko_KR.EUC-KR", Kind::kOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Must come before from_locale, which takes the character set from the environment.
        support::LocaleInUse in_use(c.locale, made_locales().folder());
        EXPECT_EQ(Charset::from_locale().kind(), c.kind);
    }
}

TEST(Charset, TerminalBytesOfACharacter) {
    struct Case {
        const char* locale;
        char32_t ch;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"C.UTF-8", U'A', "A"},
        {"C.UTF-8", U'é', "\xc3\xa9"},
        {"C.UTF-8", U'─', "\xe2\x94\x80"},
        {"C", U'A', "A"},
        {"C", U' ', " "},
        {"C", U'~', "~"},
        {"C", U'\x7f', std::nullopt},
        {"C", U'é', std::nullopt},
        {"en_US.ISO-8859-1", U'A', "A"},
        {"en_US.ISO-8859-1", U'é', "\xe9"},
        {"en_US.ISO-8859-1", U'\u00a0', "\xa0"},
        {"en_US.ISO-8859-1", U'─', std::nullopt},       // not in Latin-1
        {"en_US.ISO-8859-1", U'\u0085', std::nullopt},  // a C1 control
        {"ru_RU.KOI8-R", U'═', "\xa0"},
        {"ru_RU.KOI8-R", U'─', std::nullopt},  // the byte 0x80, which 8-bit terminals take as C1
        {"ko_KR.EUC-KR", U'─', std::nullopt},  // two columns wide there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " U+" + std::to_string(std::uint32_t{c.ch}));
        support::LocaleInUse in_use(c.locale, made_locales().folder());
        // Asked while in_use is alive, since a kOther character is converted in the locale then
        // current.
        EXPECT_EQ(Charset::from_locale().terminal_bytes(c.ch), c.bytes);
    }
}

}  // namespace
}  // namespace platform
