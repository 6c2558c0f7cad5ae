/*
 * Checks the conversions to and from the locale's characters and the escaping of controls, under
 * fixed character sets, so no locale has to be set up. Two tests send runs of bytes out and back
 * to show that nothing is lost on the way; the others compare single texts with tables. The kOther
 * set is used for escaping alone.
 */
#include "platform/locale_text.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

const Charset kUtf8(Charset::Kind::kUtf8);
const Charset kAscii(Charset::Kind::kAscii);
const Charset kOther(Charset::Kind::kOther);
const Charset kCp437(Charset::Kind::kCp437);

// Covers the bytes 1 to 255, so the way back must tell all their glyphs apart. The control codes
// survive because they travel as pictures: 0x1b goes out as a left arrow and comes back as 0x1b.
TEST(LocaleText, EveryByteComesBackFromItsGlyphInUtf8) {
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
    std::string shown = to_locale_text(bytes, kUtf8);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);  // control codes show as their pictures
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    CodePageText back = from_locale_text(shown, kUtf8);
    EXPECT_EQ(back.fault, "");
    EXPECT_EQ(back.bytes, bytes);
    EXPECT_EQ(to_locale_text("\x01\x84\xdb", kUtf8), "☺ä█");
}

TEST(LocaleText, ReadsWhatTheKeyboardTypes) {
    struct Case {
        const char* what;
        Charset charset;
        std::string text;
        std::string bytes;
        std::string fault;
    };
    const Case cases[] = {
        {"ASCII as it is", kUtf8, "C:\\KESTRA\\x.lbr", "C:\\KESTRA\\x.lbr", ""},
        {"a control code typed stands for itself", kUtf8, "A\tB", "A\tB", ""},
        {"glyphs", kUtf8, "Ç½■", "\x80\xab\xfe", ""},
        {"a character that code page 437 lacks", kUtf8, "5 €", "",
         "the character U+20AC, which code page 437 lacks"},
        {"bytes that are no UTF-8", kUtf8, "A\xff", "",
         "bytes that are no character of the locale"},
        {"a cut UTF-8 character", kUtf8, "A\xc3", "", "bytes that are no character of the locale"},
        {"ASCII in the C locale", kAscii, "ON", "ON", ""},
        {"a byte above 127 in the C locale", kAscii, "caf\xc3\xa9", "",
         "a byte above 127, which the locale's ASCII lacks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodePageText got = from_locale_text(c.text, c.charset);
        EXPECT_EQ(got.fault, c.fault);
        // On a fault the bytes are not compared, since they may hold the part that was converted
        // before it.
        if (c.fault.empty()) {
            EXPECT_EQ(got.bytes, c.bytes);
        }
    }
}

TEST(LocaleText, WithoutTheGlyphAQuestionMarkStandsIn) {
    // Nothing written can act as a control of a terminal that lacks the glyphs.
    EXPECT_EQ(to_locale_text("A\x1b[2J\x84\x7f", kAscii), "A?[2J??");
}

TEST(LocaleText, EscapesWhatATerminalCouldTakeForAControl) {
    struct Case {
        const char* what;
        Charset charset;
        std::string text;
        std::string shown;
    };
    // Some literals are split because a hex escape would take in the digits or the letter 'A'
    // after it. The text with NUL is built with its length, 3, as it would otherwise end at the
    // first byte. In the cut character each byte is escaped by itself and the 'A' behind it is
    // kept.
    const Case cases[] = {
        {"plain text", kUtf8, "C:\\KESTRA\\x.CFG 100%", "C:\\KESTRA\\x.CFG 100%"},
        {"plain text in ASCII", kAscii, "No such file", "No such file"},
        {"plain text elsewhere", kOther, "No such file", "No such file"},
        {"a colour", kUtf8, "AB\x1b[31mRED", "AB\\x1b[31mRED"},
        {"a title", kAscii, "N\x1b]0;x\a", "N\\x1b]0;x\\x07"},
        {"every line end and tab", kOther, "a\tb\r\n", "a\\x09b\\x0d\\x0a"},
        {"NUL and the last C0 byte", kUtf8, std::string("\0\x1f ", 3), "\\x00\\x1f "},
        {"DEL", kUtf8, "x\x7f~", "x\\x7f~"},
        {"DEL in ASCII", kAscii, "\x7f", "\\x7f"},
        {"UTF-8 C1 characters", kUtf8,
         "\xc2\x80\xc2\x9b"
         "31m\xc2\x9f",
         "\\xc2\\x80\\xc2\\x9b31m\\xc2\\x9f"},
        {"UTF-8 characters kept, from U+00A0", kUtf8,
         "\xc2\xa0 caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\xc2\xa0 caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"a lone 8-bit CSI in UTF-8", kUtf8,
         "\x9b"
         "2J",
         "\\x9b2J"},
        {"a cut UTF-8 character", kUtf8,
         "A\xe2\x82"
         "A\xc3",
         "A\\xe2\\x82A\\xc3"},
        {"overlong UTF-8 forms of CSI", kUtf8, "\xc0\x9b\xe0\x82\x9b", "\\xc0\\x9b\\xe0\\x82\\x9b"},
        {"a UTF-8 surrogate", kUtf8, "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"every byte above 127 in ASCII", kAscii, "caf\xc3\xa9\x9b", "caf\\xc3\\xa9\\x9b"},
        {"C1 bytes elsewhere", kOther, "\x80\x9b\x9f", "\\x80\\x9b\\x9f"},
        {"other bytes above 127 elsewhere", kOther, "caf\xe9\xa0\xc2\x9b", "caf\xe9\xa0\xc2\\x9b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(escape_controls(c.text, c.charset), c.shown);
    }
}

// Under this set a high byte is written unchanged, and what a console would act on becomes "?", so
// the trip back can succeed for the high bytes alone.
TEST(LocaleText, CodePage437TakesTheProgramsOwnBytes) {
    std::string bytes;
    std::string shown;
    for (int b = 1; b < 256; ++b) {
        bytes += static_cast<char>(b);
        shown += b < 0x20 || b == 0x7f ? '?' : static_cast<char>(b);  // a console acts on those
    }
    EXPECT_EQ(to_locale_text(bytes, kCp437), shown);
    // The string starts with byte 1, so index 0x7f holds byte 0x80, and this is the run from 0x80
    // to 0xff. By the same count, index 0x7d below starts at '~', 0x7e, with DEL next.
    CodePageText back = from_locale_text(bytes.substr(0x7f), kCp437);
    EXPECT_EQ(back.fault, "");
    EXPECT_EQ(back.bytes, bytes.substr(0x7f));
    EXPECT_EQ(escape_controls(bytes.substr(0x7d), kCp437), "~\\x7f" + bytes.substr(0x7f));
    EXPECT_EQ(escape_controls("\x1b[2J\x9b", kCp437), "\\x1b[2J\x9b");
}

}  // namespace
}  // namespace platform
