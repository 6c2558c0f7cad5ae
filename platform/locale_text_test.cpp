#include "platform/locale_text.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

const Charset kUtf8(Charset::Kind::kUtf8);
const Charset kAscii(Charset::Kind::kAscii);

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
        if (c.fault.empty()) {
            EXPECT_EQ(got.bytes, c.bytes);
        }
    }
}

TEST(LocaleText, WithoutTheGlyphAQuestionMarkStandsIn) {
    // Nothing written can act as a control of a terminal that lacks the glyphs.
    EXPECT_EQ(to_locale_text("A\x1b[2J\x84\x7f", kAscii), "A?[2J??");
}

}  // namespace
}  // namespace platform
