/*
 * Feeds byte strings, as terminals send them, to decode_key through a StringSource and compares
 * the DecodedKey values with those in tables. Tables of single keys go through check_single_keys,
 * which also proves where the decoder stops reading. The tests of key sequences and of locales
 * loop over the expected keys, then ask once more and expect the nothing key, so a surplus key
 * fails too. RecordingSource wraps a StringSource to log the timeout of each wait. Where the
 * character set comes from a locale, the locale is put in place before the Charset is built.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "tests/support/made_locales.h"

namespace platform {

// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it has to stay
// in the namespace of DecodedKey and outside the unnamed one below. The code is widened to int
// because a std::uint8_t would be streamed as a raw character: code 27 would send an Esc to the
// terminal instead of printing "char 27".
void PrintTo(const DecodedKey& key, std::ostream* os) {
    switch (key.kind) {
        case DecodedKey::Kind::kChar:
            *os << "char " << int{key.code};
            break;
        case DecodedKey::Kind::kExtended:
            *os << "extended " << int{key.code};
            break;
        case DecodedKey::Kind::kBell:
            *os << "bell";
            break;
        case DecodedKey::Kind::kNothing:
            *os << "nothing";
            break;
    }
}

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Takes an int so that rows can pass character literals and numbers alike. The cast is needed
// because braces refuse to narrow an int to a byte; it keeps the low eight bits, so arguments
// belong in 0 to 255.
DecodedKey ch(int code) {
    return {DecodedKey::Kind::kChar, static_cast<std::uint8_t>(code)};
}
DecodedKey ext(int scan) {
    return {DecodedKey::Kind::kExtended, static_cast<std::uint8_t>(scan)};
}
// A sequence that was read but has no key: extended with scan code 0. It differs from kNothing
// below, which the tests expect when no byte came at all.
const DecodedKey kNone = ext(scan::kNone);
const DecodedKey kBell = {DecodedKey::Kind::kBell, 0};
const DecodedKey kNothing = {};
constexpr Charset kUtf8{Charset::Kind::kUtf8};
constexpr Charset kAscii{Charset::Kind::kAscii};

std::string printable(std::string_view bytes) {
    std::string out;
    for (char raw : bytes) {
        // Without this cast a byte such as 0xC3 would be negative where char is signed, and the
        // number written for it would be negative too.
        auto c = static_cast<unsigned char>(raw);
        if (c == 0x1B) {
            out += "ESC ";
        } else if (c < 0x20 || c >= 0x7F) {
            out += "\\x" + std::to_string(c) + " ";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// One key press, followed in the input by '!': the decoder must stop exactly at its end.
struct KeyCase {
    std::string_view bytes;
    DecodedKey key;
};

// Shared by the tables whose rows are one key each. A decoder that stops early hands a leftover
// byte to the second call, and one that reads too far swallows the '!', so either mistake fails
// the second expectation.
void check_single_keys(const std::vector<KeyCase>& cases, Charset charset) {
    for (const KeyCase& c : cases) {
        std::string input = std::string(c.bytes) + "!";
        StringSource source(input);
        // The expectations sit in a shared helper, so a failure would otherwise name the same line
        // for each row; the trace says which bytes were being read.
        SCOPED_TRACE(printable(c.bytes));
        EXPECT_EQ(decode_key(source, charset), c.key);
        EXPECT_EQ(decode_key(source, charset), ch('!'));
        EXPECT_TRUE(source.at_end());
    }
}

// F1 to F10 are scan codes 59 to 68, so F5 is 59 + 4 = 63. The numbers in the '~' forms have a
// gap: 15 is F5 but 17 is F6, so the scan code can't be had by one subtraction over the whole
// range. The number 16 is tested among the unknown sequences.
TEST(KeyDecoder, FunctionKeysInEveryTerminalsForm) {
    check_single_keys(
        {
            // xterm, VTE, Konsole, tmux, screen
            {"\033OP", ext(59)},
            {"\033OQ", ext(60)},
            {"\033OR", ext(61)},
            {"\033OS", ext(62)},
            // rxvt, PuTTY
            {"\033[11~", ext(59)},
            {"\033[12~", ext(60)},
            {"\033[13~", ext(61)},
            {"\033[14~", ext(62)},
            // Linux console
            {"\033[[A", ext(59)},
            {"\033[[B", ext(60)},
            {"\033[[C", ext(61)},
            {"\033[[D", ext(62)},
            {"\033[[E", ext(63)},
            // CSI letter forms
            {"\033[P", ext(59)},
            {"\033[Q", ext(60)},
            {"\033[R", ext(61)},
            {"\033[S", ext(62)},
            // F5 to F10, everywhere
            {"\033[15~", ext(63)},
            {"\033[17~", ext(64)},
            {"\033[18~", ext(65)},
            {"\033[19~", ext(66)},
            {"\033[20~", ext(67)},
            {"\033[21~", ext(68)},
        },
        kUtf8);
}

// Where modifiers are combined, Ctrl wins over Alt and Alt over Shift: parameter 7 (Ctrl+Alt)
// gives the Ctrl code and 4 (Shift+Alt) the Alt code. The result is the first code of the group
// plus the key's place in it: for "\033[15;3~" the key is F5 and the group Alt, so 104 + 4 = 108.
// In rxvt's form 34 is already Shift-F10, and the '@' after it turns that into Ctrl-F10, 94 + 9 =
// 103.
TEST(KeyDecoder, ModifiedFunctionKeysGiveThePcCodes) {
    check_single_keys(
        {
            // xterm's modifier parameter: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift,
            // 7 Ctrl+Alt, 8 all three.
            {"\033[1;2P", ext(84)},
            {"\033[1;3P", ext(104)},
            {"\033[1;4P", ext(104)},
            {"\033[1;5P", ext(94)},
            {"\033[1;6P", ext(94)},
            {"\033[1;7P", ext(94)},
            {"\033[1;8P", ext(94)},
            {"\033[1;2Q", ext(85)},
            {"\033[1;3R", ext(106)},
            {"\033[1;5S", ext(97)},
            {"\033[1;8S", ext(97)},
            {"\033[15;2~", ext(88)},
            {"\033[15;3~", ext(108)},
            {"\033[15;5~", ext(98)},
            {"\033[17;2~", ext(89)},
            {"\033[21;2~", ext(93)},
            {"\033[21;3~", ext(113)},
            {"\033[21;5~", ext(103)},
            {"\033[11;5~", ext(94)},
            // old xterm and Konsole
            {"\033O2P", ext(84)},
            {"\033O3Q", ext(105)},
            {"\033O5S", ext(97)},
            // rxvt: Shift-F1..F10 are F11..F20; '^' Ctrl, '@' Ctrl+Shift
            {"\033[23~", ext(84)},
            {"\033[24~", ext(85)},
            {"\033[25~", ext(86)},
            {"\033[26~", ext(87)},
            {"\033[28~", ext(88)},
            {"\033[29~", ext(89)},
            {"\033[31~", ext(90)},
            {"\033[32~", ext(91)},
            {"\033[33~", ext(92)},
            {"\033[34~", ext(93)},
            {"\033[11^", ext(94)},
            {"\033[15^", ext(98)},
            {"\033[21^", ext(103)},
            {"\033[11@", ext(94)},
            {"\033[23^", ext(94)},
            {"\033[34@", ext(103)},
            // xterm's Shift-F11 and Ctrl-F12: no F1 to F10
            {"\033[23;2~", ext(84)},
            {"\033[24;5~", ext(95)},
        },
        kUtf8);
}

// Each arrow comes in two forms, after "\033[" and after "\033O", and both must give one code.
// Home and End have two numbers each besides their letters: 1 and 7 for Home, 4 and 8 for End.
TEST(KeyDecoder, CursorKeys) {
    check_single_keys(
        {
            {"\033[A", ext(72)},  {"\033[B", ext(80)},  {"\033[C", ext(77)},  {"\033[D", ext(75)},
            {"\033OA", ext(72)},  {"\033OB", ext(80)},  {"\033OC", ext(77)},  {"\033OD", ext(75)},
            {"\033[H", ext(71)},  {"\033[F", ext(79)},  {"\033OH", ext(71)},  {"\033OF", ext(79)},
            {"\033[1~", ext(71)}, {"\033[7~", ext(71)}, {"\033[4~", ext(79)}, {"\033[8~", ext(79)},
            {"\033[2~", ext(82)}, {"\033[3~", ext(83)}, {"\033[5~", ext(73)}, {"\033[6~", ext(81)},
        },
        kUtf8);
}

// The Alt codes are the plain ones plus 80, as Up 72 gives 152 and Delete 83 gives 163. The Ctrl
// codes follow no such sum, so each key has its own row. A lone number means different things by
// the final byte: in "\033[5D" it is the modifier Ctrl on Left, while in "\033[5~" it is the key
// PgUp. For rxvt's lower-case letters the prefix decides: "\033[a" is Shift-Up, with the plain
// code, and "\033Oa" is Ctrl-Up.
TEST(KeyDecoder, ModifiedCursorKeys) {
    check_single_keys(
        {
            // Ctrl
            {"\033[1;5D", ext(115)},
            {"\033[1;5C", ext(116)},
            {"\033[1;5F", ext(117)},
            {"\033[6;5~", ext(118)},
            {"\033[1;5H", ext(119)},
            {"\033[5;5~", ext(132)},
            {"\033[1;5A", ext(141)},
            {"\033[1;5B", ext(145)},
            {"\033[2;5~", ext(146)},
            {"\033[3;5~", ext(147)},
            {"\033[1;6A", ext(141)},
            {"\033[1;7A", ext(141)},
            {"\033[5D", ext(115)},
            {"\033O5A", ext(141)},
            // Shift: the plain code
            {"\033[1;2A", ext(72)},
            {"\033[1;2D", ext(75)},
            {"\033[1;2H", ext(71)},
            {"\033[3;2~", ext(83)},
            {"\033[6;2~", ext(81)},
            // Alt
            {"\033[1;3A", ext(152)},
            {"\033[1;3D", ext(155)},
            {"\033[1;3C", ext(157)},
            {"\033[1;3B", ext(160)},
            {"\033[1;3H", ext(151)},
            {"\033[1;3F", ext(159)},
            {"\033[5;3~", ext(153)},
            {"\033[6;3~", ext(161)},
            {"\033[2;3~", ext(162)},
            {"\033[3;3~", ext(163)},
            {"\033[1;4B", ext(160)},
            // rxvt
            {"\033[a", ext(72)},
            {"\033[d", ext(75)},
            {"\033Oa", ext(141)},
            {"\033Ob", ext(145)},
            {"\033Oc", ext(116)},
            {"\033Od", ext(115)},
            {"\033[7^", ext(119)},
            {"\033[8^", ext(117)},
            {"\033[3$", ext(83)},
            {"\033[3^", ext(147)},
            {"\033[2@", ext(146)},
        },
        kUtf8);
}

// The letter is the character plus 0x40: 'p' is 0x70 and gives '0', 0x30; 'k' is 0x6B and gives
// '+', 0x2B; 'M' is 0x4D and gives Enter, 0x0D. The sum alone is no licence to accept a letter:
// "\033Oz" is expected to give no key in the table of unknown sequences.
TEST(KeyDecoder, ApplicationKeypadTypesItsCharacters) {
    check_single_keys(
        {
            {"\033OM", ch(13)},
            {"\033Op", ch('0')},
            {"\033Oy", ch('9')},
            {"\033Ok", ch('+')},
            {"\033Om", ch('-')},
            {"\033Oo", ch('/')},
        },
        kUtf8);
}

// Both DEL and Backspace give 8. The NUL byte becomes the extended key 3, Ctrl-@, because a
// character code of 0 is what marks an extended key. Its row needs the sv suffix: a plain "\0"
// would turn into an empty view, as its length would be counted up to the first NUL.
TEST(KeyDecoder, ControlBytes) {
    check_single_keys(
        {
            {"\x7f", ch(8)},
            {"\b", ch(8)},
            {"\r", ch(13)},
            {"\n", ch(10)},
            {"\t", ch(9)},
            {"\x01", ch(1)},
            {"\x03", ch(3)},
            {"\x1a", ch(26)},
            {"\x1f", ch(31)},
            {"\0"sv, ext(3)},
            {"a", ch('a')},
            {" ", ch(' ')},
            {"~", ch('~')},
        },
        kUtf8);
}

// The digits run as on the keyboard, with 0 last as F10. In the literals an octal escape takes
// three digits at most, so "\0331" is Esc and then '1'.
TEST(KeyDecoder, EscDigitIsAnFKey) {
    check_single_keys(
        {
            {"\0331", ext(59)},
            {"\0332", ext(60)},
            {"\0333", ext(61)},
            {"\0334", ext(62)},
            {"\0335", ext(63)},
            {"\0336", ext(64)},
            {"\0337", ext(65)},
            {"\0338", ext(66)},
            {"\0339", ext(67)},
            {"\0330", ext(68)},
        },
        kUtf8);
}

// The codes number the keys along the rows of the keyboard: q to p are 16 to 25, a to l are 30 to
// 38, z to m are 44 to 50. The table tests the ends of each row, and case makes no difference.
// Capital O, P and X are not here because they can open a sequence, and the '!' that the helper
// adds would be read as part of it; KeySequences tests them at the end of input.
TEST(KeyDecoder, EscLetterIsAltLetter) {
    check_single_keys(
        {
            {"\033q", ext(16)},
            {"\033w", ext(17)},
            {"\033p", ext(25)},
            {"\033a", ext(30)},
            {"\033l", ext(38)},
            {"\033z", ext(44)},
            {"\033m", ext(50)},
            {"\033Q", ext(16)},
            {"\033A", ext(30)},
            {"\033M", ext(50)},
            {"\033o", ext(24)},
            {"\033x", ext(45)},
        },
        kUtf8);
}

// Inside a multiplexer ESC and a letter are the Esc key, then the letter as typed; sequences and
// the digit aliases read as everywhere.
TEST(KeyDecoder, InAMultiplexerEscLetterIsEscThenTheLetter) {
    // One input and the keys it must give in order, as one Esc can now come out as several keys.
    struct Case {
        std::string_view bytes;
        std::vector<DecodedKey> keys;
    };
    // The letter after Esc has to go back to the source to be read as the next key, so "\033other"
    // gives six keys. With "\033O" the end of input decides: nothing follows, so it is Esc and 'O'
    // here, where the default mode gives Alt-O.
    const Case cases[] = {
        {"\033other", {ch(27), ch('o'), ch('t'), ch('h'), ch('e'), ch('r')}},
        {"\033Q", {ch(27), ch('Q')}},
        {"\033O", {ch(27), ch('O')}},
        {"\033P", {ch(27), ch('P')}},
        {"\033X", {ch(27), ch('X')}},
        {"\0331", {ext(59)}},
        {"\0330", {ext(68)}},
        {"\033OP", {ext(59)}},
        {"\033[A", {ext(72)}},
        {"\033]11;rgb:0/0/0\a", {kNone}},
        {"\033\033", {ch(27), ch(27)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        StringSource source(c.bytes);
        for (const DecodedKey& key : c.keys) {
            // The mode is the fourth parameter, so the timeout before it has to be written out.
            EXPECT_EQ(decode_key(source, kUtf8, -1, EscLetter::kEscThenLetter), key);
        }
        EXPECT_TRUE(source.at_end());
    }
}

// An unknown sequence must give one kNone and take all of its bytes, or its tail would be typed as
// text. Near misses matter most: "\033[1;3R" is Alt-F3, but "\033[2;5R" has a first number other
// than 1 and is no key. A '$' ends rxvt's "\033[3$", yet in "\033[1;2$y" the sequence goes on to
// the 'y'. A mouse report has three more bytes after its 'M'. Inside a string an Esc ends it when
// a backslash follows, so the one before 'b' does not.
TEST(KeyDecoder, UnknownSequencesAreReadToTheirEnd) {
    check_single_keys(
        {
            {"\033[2J", kNone},
            {"\033[E", kNone},
            {"\033[1;5E", kNone},
            {"\033[?1;2c", kNone},
            {"\033[>0;10;1c", kNone},
            {"\033[24;80R", kNone},  // cursor reports, not modified F3
            {"\033[2;5R", kNone},
            {"\033[1;2;3A", kNone},
            {"\033[3;99~", kNone},
            {"\033[200~", kNone},
            {"\033[16~", kNone},
            {"\033[<0;10;5M", kNone},
            {"\033[M #$", kNone},  // X10 mouse report
            {"\033[?1;2$y", kNone},
            {"\033[1;2$y", kNone},
            {"\033[2 q", kNone},
            {"\033[[Z", kNone},
            {"\033[99999999999A", kNone},
            {"\033Oz", kNone},
            {"\033O~", kNone},
            {"\033O2;3;4P", kNone},
            {"\033]0;title\a", kNone},
            {"\033]11;rgb:0000/0000/0000\033\\", kNone},
            {"\033]0;a\033b\033\\", kNone},
            {"\033P1$r0m\033\\", kNone},
            {"\033P\a\033\\", kNone},  // BEL ends OSC only
            {"\033_Gi=1;OK\033\\", kNone},
            {"\033^private\033\\", kNone},
            {"\033Xstring\033\\", kNone},
        },
        kUtf8);
}

// A character whose code page byte would act as a key rings the bell: the inverse bullet is byte
// 8, which would delete. The smiling face, byte 1, is let through. A malformed character rings
// once for all of its bytes: after "\xc0\xaf" the next key is the '!', with neither a second bell
// nor a '/'.
TEST(KeyDecoder, Utf8CharactersOfCodePage437) {
    check_single_keys(
        {
            {"\xc3\xa9", ch(0x82)},      // e acute
            {"\xc3\x87", ch(0x80)},      // C cedilla
            {"\xe2\x94\x82", ch(0xB3)},  // box light vertical
            {"\xe2\x95\x94", ch(0xC9)},  // box double down and right
            {"\xe2\x98\xba", ch(0x01)},  // white smiling face
            {"\xe2\x8c\x82", ch(0x7F)},  // house
            {"\xc2\xa0", ch(0xFF)},      // no-break space
            {"\xce\xb2", ch(0xE1)},      // beta
            // What xterm sends for Alt-1 and Alt-0 when it is not asked for Esc (as inside tmux
            // or GNU screen): characters a value may hold, never F-keys.
            {"\xc2\xb1", ch(0xF1)},       // plus-minus
            {"\xc2\xb0", ch(0xF8)},       // degree
            {"\xe2\x97\x98", kBell},      // inverse bullet: byte 8 would act as Backspace
            {"\xe2\x99\xaa", kBell},      // eighth note: byte 13 would act as Enter
            {"\xe2\x86\x90", kBell},      // left arrow: byte 27 would act as Esc
            {"\xe2\x82\xac", kBell},      // euro sign
            {"\xc3\xa3", kBell},          // a tilde
            {"\xf0\x9f\x98\x80", kBell},  // emoji
            {"\x80", kBell},              // stray continuation byte
            {"\xbf", kBell},              //
            {"\xc0\xaf", kBell},          // overlong '/'
            {"\xc1\xbf", kBell},          // overlong DEL
            {"\xe0\x80\xaf", kBell},      // overlong '/' in three bytes
            {"\xf0\x80\x80\xaf", kBell},  // overlong '/' in four bytes
            {"\xed\xa0\x80", kBell},      // surrogate
            {"\xf4\x90\x80\x80", kBell},  // above U+10FFFF
            {"\xf7\xbf\xbf\xbf", kBell},  // far above U+10FFFF
            {"\xf8", kBell},              // no such lead byte
            {"\xfe", kBell},              //
            {"\xff", kBell},              //
        },
        kUtf8);
}

// Each high byte is a key of its own here, since ASCII has no character of several bytes. DEL and
// escape sequences are made of bytes below 128 and work as under UTF-8.
TEST(KeyDecoder, InAsciiHighBytesRingTheBell) {
    check_single_keys(
        {
            {"\x80", kBell},
            {"\x82", kBell},
            {"\xc3", kBell},
            {"\xff", kBell},
            {"\x7f", ch(8)},
            {"\033[A", ext(72)},
        },
        kAscii);
}

// Typed bytes read in the character set of the locale: Latin-1, a multibyte set (EUC-KR), and
// the C locale's ASCII.
const support::MadeLocales& made_locales() {
    // Made at the first call and kept until the program ends, so the two tests that need these
    // locales share one set.
    static const support::MadeLocales locales{{"en_US", "ISO-8859-1"}, {"ko_KR", "EUC-KR"}};
    return locales;
}

TEST(KeyDecoder, HighBytesAreCharactersOfTheLocale) {
    struct Case {
        const char* locale;
        std::string bytes;
        std::vector<DecodedKey> keys;
    };
    // The literal "\xa6" stands apart from "a" because a hex escape takes each hex digit that
    // follows, and 'a' is one. In that row the 0xA6 expects a second byte and gets one that can't
    // complete it, so the bell rings and the 'a' is still read as a key.
    const Case cases[] = {
        {"en_US.ISO-8859-1", "\xe9", {ch(0x82)}},                // e acute
        {"en_US.ISO-8859-1", "\xc7\xff", {ch(0x80), ch(0x98)}},  // C cedilla, y diaeresis
        {"en_US.ISO-8859-1", "\xa4", {kBell}},  // currency sign, which code page 437 lacks
        {"en_US.ISO-8859-1", "\xae", {kBell}},  // registered sign
        {"en_US.ISO-8859-1", "\x85", {kBell}},  // a C1 control
        {"en_US.ISO-8859-1", "\xc3\xa9", {kBell, kBell}},  // UTF-8 is two Latin-1 characters
        {"en_US.ISO-8859-1", "a\x7f\033[A\r", {ch('a'), ch(8), ext(72), ch(13)}},
        {"ko_KR.EUC-KR", "\xa6\xa1", {ch(0xC4)}},  // box light horizontal
        {"ko_KR.EUC-KR", "\xa5\xe2", {ch(0xE1)}},  // beta, for the sharp s
        {"ko_KR.EUC-KR", "\xb0\xa1", {kBell}},     // a Hangul syllable
        {"ko_KR.EUC-KR", "\xa6", {kBell}},         // cut short
        {"ko_KR.EUC-KR",
         "\xa6"
         "a",
         {kBell, ch('a')}},  // broken: the byte that breaks it is the next key
        {"ko_KR.EUC-KR", "\xa6\033[A", {kBell, ext(72)}},
        {"C", "\xe9", {kBell}},
        {"C", "a\r", {ch('a'), ch(13)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ": " + printable(c.bytes));
        // This has to come before Charset::from_locale, which reads the locale now in use. It
        // lives to the end of the loop body, so the decoding runs under the same locale.
        support::LocaleInUse in_use(c.locale, made_locales().folder());
        const Charset charset = Charset::from_locale();
        StringSource source(c.bytes);
        for (const DecodedKey& key : c.keys) EXPECT_EQ(decode_key(source, charset), key);
        EXPECT_EQ(decode_key(source, charset), kNothing);
        EXPECT_TRUE(source.at_end());
    }
}

// Inputs of several keys, or ending in the middle of one.
struct KeysCase {
    std::string bytes;
    Charset charset;
    std::vector<DecodedKey> keys;
};

// Input that stops inside a sequence gives one kNone, and inside a character one bell. A byte that
// breaks either is kept for the next call, so "\033[12\r" still gives Enter. After "\033O" the two
// cases differ: at the end of input it is Alt-O, 24, but with a '\r' behind it the prefix counts
// as a broken sequence, kNone, and Enter follows.
TEST(KeyDecoder, KeySequences) {
    const KeysCase cases[] = {
        // a lone Esc, and Esc before what cannot follow it in a sequence
        {"\x1b", kUtf8, {ch(27)}},
        {"\033\033", kUtf8, {ch(27), ch(27)}},
        {"\033\033[A", kUtf8, {ch(27), ext(72)}},
        {"\033\033\033", kUtf8, {ch(27), ch(27), ch(27)}},
        {"\033\r", kUtf8, {ch(27), ch(13)}},
        {"\033 ", kUtf8, {ch(27), ch(' ')}},
        {"\033-", kUtf8, {ch(27), ch('-')}},
        {"\033\x7f", kUtf8, {ch(27), ch(8)}},
        {"\033\xc3\xa9", kUtf8, {ch(27), ch(0x82)}},
        // Esc O, Esc P and Esc X with nothing after them: Alt-Shift with the letter
        {"\033O", kUtf8, {ext(24)}},
        {"\033P", kUtf8, {ext(25)}},
        {"\033X", kUtf8, {ext(45)}},
        // cut short by the end of input
        {"\033[", kUtf8, {kNone}},
        {"\033[1", kUtf8, {kNone}},
        {"\033[1;5", kUtf8, {kNone}},
        {"\033[1;2$", kUtf8, {kNone}},
        {"\033[2 ", kUtf8, {kNone}},
        {"\033[[", kUtf8, {kNone}},
        {"\033O5", kUtf8, {kNone}},
        {"\033[M#", kUtf8, {kNone}},
        {"\033]0;title", kUtf8, {kNone}},
        {"\033]0;title\033", kUtf8, {kNone}},
        {"\033P1$r", kUtf8, {kNone}},
        {"\033_abc", kUtf8, {kNone}},
        // broken by a byte that cannot belong to the sequence: that byte is the next key
        {"\033[1;5\033[A", kUtf8, {kNone, ext(72)}},
        {"\033[12\r", kUtf8, {kNone, ch(13)}},
        {"\033[[\t", kUtf8, {kNone, ch(9)}},
        {"\033O\r", kUtf8, {kNone, ch(13)}},
        {"\033[1\xc3\xa9", kUtf8, {kNone, ch(0x82)}},
        // UTF-8 cut short
        {"\xc3", kUtf8, {kBell}},
        {"\xe2\x98", kUtf8, {kBell}},
        {"\xf0\x9f\x98", kUtf8, {kBell}},
        {"\xc3"
         "a",
         kUtf8,
         {kBell, ch('a')}},
        {"\xe2\x98\033[A", kUtf8, {kBell, ext(72)}},
        {"\xc3\xc3\xa9", kUtf8, {kBell, ch(0x82)}},
        {"\xe2\x98\x7f", kUtf8, {kBell, ch(8)}},
        // several keys in a row
        {"ab\r", kUtf8, {ch('a'), ch('b'), ch(13)}},
        {"\033OP\033[15~x", kUtf8, {ext(59), ext(63), ch('x')}},
        {"\033[A\033[B", kUtf8, {ext(72), ext(80)}},
        {"\xc3\xa9\xc3\xa9", kUtf8, {ch(0x82), ch(0x82)}},
        {"\xc3\xa9", kAscii, {kBell, kBell}},
        {""s, kUtf8, {}},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        StringSource source(c.bytes);
        for (const DecodedKey& key : c.keys) EXPECT_EQ(decode_key(source, c.charset), key);
        // Asks once more than there are keys. For the empty input, whose list of keys is empty,
        // this is the one call made.
        EXPECT_EQ(decode_key(source, c.charset), kNothing);
        EXPECT_TRUE(source.at_end());
    }
}

// A number of 100000 digits fits no integer type, so the decoder must neither overflow nor take
// the final 'A' for the Up key. In the last row each Esc may be the first half of the terminator,
// and just the last one, before the backslash, is.
TEST(KeyDecoder, EndlessSequencesAreReadThrough) {
    const std::string cases[] = {
        "\033[" + std::string(100000, '1') + "A",  "\033[" + std::string(100000, ';') + "A",
        "\033[" + std::string(100000, ' ') + "A",  "\033O" + std::string(100000, '5') + "A",
        "\033]" + std::string(100000, 'x') + "\a", "\033P" + std::string(100000, '\033') + "\\",
    };
    for (const std::string& bytes : cases) {
        // Four bytes are enough to tell the rows apart, and a failure does not print 100000 bytes.
        SCOPED_TRACE(printable(bytes.substr(0, 4)));
        std::string input = bytes + "!";
        StringSource source(input);
        EXPECT_EQ(decode_key(source, kUtf8), kNone);
        EXPECT_EQ(decode_key(source, kUtf8), ch('!'));
    }
}

// Gives the bytes of a string and notes the timeout of every wait.
class RecordingSource : public ByteSource {
public:
    explicit RecordingSource(std::string_view bytes) : inner_(bytes) {}
    // The timeout is noted before the read, so a wait that ends with no byte counts as well. A
    // byte that was put back and is asked for again adds another entry.
    int get(int timeout_ms) override {
        timeouts.push_back(timeout_ms);
        return inner_.get(timeout_ms);
    }
    void unget(int byte) override { inner_.unget(byte); }

    std::vector<int> timeouts;

private:
    StringSource inner_;
};

// However long the caller waits for a key to begin, the bytes after the first must come within
// kEscTimeoutMs. The counts show that a plain character asks for nothing more, so typing is not
// delayed, while a lone Esc needs a second wait to learn that nothing follows.
TEST(KeyDecoder, FirstTimeoutOnlyForTheFirstByte) {
    constexpr int kAny = -1;
    struct Case {
        std::string_view bytes;
        int first_timeout;
        int waits;  // how many bytes the decoder asked for, or kAny
    };
    const Case cases[] = {
        {"a", -1, 1},        {"a", 300, 1},       {"\r", 0, 1},          {"", 100, 1},
        {"\033", 50, 2},     {"\xc3\xa9", 10, 2}, {"\033[A", 300, kAny}, {"\033[15;5~", -1, kAny},
        {"\033OP", 0, kAny},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        RecordingSource source(c.bytes);
        decode_key(source, kUtf8, c.first_timeout);
        // ASSERT rather than EXPECT, because the next line reads element 0, which an empty vector
        // does not have.
        ASSERT_FALSE(source.timeouts.empty());
        EXPECT_EQ(source.timeouts[0], c.first_timeout);
        for (std::size_t i = 1; i < source.timeouts.size(); ++i) {
            EXPECT_EQ(source.timeouts[i], kEscTimeoutMs) << "wait " << i;
        }
        if (c.waits != kAny) {
            EXPECT_EQ(source.timeouts.size(), static_cast<std::size_t>(c.waits));
        }
    }
}

// The second byte of a multibyte character uses the short timeout, like the rest of an escape
// sequence: 300 for 0xA6, then kEscTimeoutMs for 0xA1.
TEST(KeyDecoder, LocaleCharacterWaitsForItsBytesLikeASequence) {
    support::LocaleInUse in_use("ko_KR.EUC-KR", made_locales().folder());
    RecordingSource source("\xa6\xa1");
    EXPECT_EQ(decode_key(source, Charset::from_locale(), 300), ch(0xC4));
    EXPECT_EQ(source.timeouts, (std::vector<int>{300, kEscTimeoutMs}));
}

// The absence of a byte is neither a bell nor kNone, whether the timeout is given or left at its
// default.
TEST(KeyDecoder, NothingWhenNoByteComes) {
    StringSource source("");
    EXPECT_EQ(decode_key(source, kUtf8, 0), kNothing);
    EXPECT_EQ(decode_key(source, kAscii), kNothing);
}

// The byte 0xFF must come out as 255, not as -1, or it would look like the end of input. A byte
// can be put back even after the end was reported, and at_end then turns false until it is read
// again.
TEST(StringSource, GivesBytesThenMinusOneAndTakesOneBack) {
    StringSource source("a\xff");
    EXPECT_FALSE(source.at_end());
    EXPECT_EQ(source.get(0), 'a');
    EXPECT_EQ(source.get(0), 0xFF);
    EXPECT_TRUE(source.at_end());
    EXPECT_EQ(source.get(-1), -1);
    source.unget(0xFF);
    EXPECT_FALSE(source.at_end());
    EXPECT_EQ(source.get(0), 0xFF);
    EXPECT_EQ(source.get(0), -1);
    EXPECT_TRUE(source.at_end());
}

}  // namespace
}  // namespace platform
