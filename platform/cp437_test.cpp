#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform::cp437 {
namespace {

// Takes in the C1 range 0x80 to 0x9F too, which terminals can act on just as on the codes below
// 32.
bool is_control(char32_t ch) {
    return ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch <= 0x9F);
}

// from_unicode gives the first byte that matches, so a glyph entered twice would fail here at the
// higher byte. Zero is left out because its blank belongs to 0x20.
TEST(Cp437, EveryByteButZeroComesBackFromItsGlyph) {
    for (int byte = 1; byte < 256; ++byte) {
        char32_t glyph = to_unicode(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(from_unicode(glyph), byte)
            << "byte " << byte << " glyph U+" << std::hex << static_cast<std::uint32_t>(glyph);
    }
}

TEST(Cp437, ZeroShowsAsTheBlankThatIsTheSpace) {
    EXPECT_EQ(to_unicode(0), U' ');
    EXPECT_EQ(from_unicode(U' '), 0x20);
}

TEST(Cp437, NoByteShowsAsAControlCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        char32_t glyph = to_unicode(static_cast<std::uint8_t>(byte));
        EXPECT_FALSE(is_control(glyph)) << "byte " << byte;
    }
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {0x01, U'\u263A'},                                   // white smiling face
        {0x03, U'\u2665'},                                   // heart
        {0x0D, U'\u266A'},                                   // eighth note
        {0x10, U'\u25BA'},                                   // right-pointing pointer
        {0x1B, U'\u2190'},                                   // leftwards arrow
        {0x1F, U'\u25BC'},                                   // down-pointing triangle
        {0x41, U'A'},      {0x7E, U'~'}, {0x7F, U'\u2302'},  // house
        {0x80, U'\u00C7'},                                   // C with cedilla
        {0x9E, U'\u20A7'},                                   // peseta sign
        {0xB3, U'\u2502'},                                   // light vertical
        {0xC9, U'\u2554'},                                   // double down and right
        {0xCD, U'\u2550'},                                   // double horizontal
        {0xDB, U'\u2588'},                                   // full block
        {0xE1, U'\u00DF'},                                   // sharp s
        {0xE6, U'\u00B5'},                                   // micro sign
        {0xF9, U'\u2219'},                                   // bullet operator
        {0xFA, U'\u00B7'},                                   // middle dot
        {0xFE, U'\u25A0'},                                   // black square
        {0xFF, U'\u00A0'},                                   // no-break space
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_unicode(c.byte), c.glyph) << "byte " << int{c.byte};
    }
}

// 0x0A is turned away before the table is searched, so it does not become byte 10, whose picture
// is another character. The surrogate 0xD800 and 0x110000, past the last code point, are searched
// for like other values and match no row.
TEST(Cp437, CharactersWithoutAGlyph) {
    const char32_t cases[] = {
        0x00,      0x0A,      0x1B,
        0x1F,      0x7F,  // control characters, though bytes 1-31 have pictures
        0x80,      0x9F,  // C1 controls
        U'\u20AC', U'\u00E3', U'\U0001F600',
        0xD800,    0x110000,
    };
    for (char32_t ch : cases) {
        EXPECT_EQ(from_unicode(ch), std::nullopt) << "U+" << std::hex << static_cast<int>(ch);
    }
}

// Aliases work for input only: beta gives 0xE1, yet to_unicode(0xE1) is still the sharp s, so
// these characters do not come back.
TEST(Cp437, LookalikesReadAsTheTableGlyph) {
    EXPECT_EQ(from_unicode(U'\u03B2'), 0xE1);  // beta for sharp s
    EXPECT_EQ(from_unicode(U'\u03BC'), 0xE6);  // mu for micro sign
    EXPECT_EQ(from_unicode(U'\u2126'), 0xEA);  // ohm sign for omega
}

TEST(Cp437, AsciiStandinsArePrintable) {
    for (int byte = 0; byte < 256; ++byte) {
        char standin = ascii_standin(static_cast<std::uint8_t>(byte));
        EXPECT_GE(standin, 32) << "byte " << byte;
        EXPECT_LE(standin, 126) << "byte " << byte;
        if (byte >= 32 && byte <= 126) {
            EXPECT_EQ(standin, byte);
        }
    }
}

TEST(Cp437, KnownAsciiStandins) {
    struct Case {
        std::uint8_t byte;
        char standin;
    };
    const Case cases[] = {
        {0x00, ' '}, {0xFF, ' '}, {0x82, 'e'}, {0x9A, 'U'}, {0xB3, '|'}, {0xBA, '|'},
        {0xC4, '-'}, {0xCD, '='}, {0xC9, '+'}, {0xC5, '+'}, {0xB0, '#'}, {0xDB, '#'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ascii_standin(c.byte), c.standin) << "byte " << int{c.byte};
    }
}

}  // namespace
}  // namespace platform::cp437
