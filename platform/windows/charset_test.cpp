// The Windows code pages: what a console is sent for a character, what the bytes of an argument
// stand for, and the texts of the W functions.
#include "platform/charset.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "platform/locale_text.h"
#include "platform/windows/wide_text.h"

namespace platform {
namespace {

using Kind = Charset::Kind;

const Charset kCp437(Kind::kCp437);
const Charset kCp850(Kind::kCodePage, 850);
const Charset kCp1252(Kind::kCodePage, 1252);
const Charset kCp932(Kind::kCodePage, 932);

struct CodePageKind {
    UINT code_page;
    Kind kind;
};
constexpr CodePageKind kKinds[] = {
    {850, Kind::kCodePage}, {65001, Kind::kUtf8},    {437, Kind::kCp437},
    {20127, Kind::kAscii},  {1252, Kind::kCodePage}, {932, Kind::kCodePage},
};

void expect_charset_of(UINT code_page) {
    Kind kind = Kind::kCodePage;
    for (const CodePageKind& k : kKinds) {
        if (k.code_page == code_page) kind = k.kind;
    }
    Charset charset = Charset::from_locale();
    EXPECT_EQ(charset.kind(), kind);
    EXPECT_EQ(charset.code_page(), kind == Kind::kCodePage ? code_page : 0);
}

TEST(CodePage, FromTheConsoleOrWithoutOneTheOemCodePage) {
    UINT start = GetConsoleOutputCP();
    if (start == 0) {
        expect_charset_of(GetOEMCP());
        // wine 8 gives a program started without a terminal no console, and one that
        // AllocConsole makes there takes no code page; in a terminal this test sets them.
        GTEST_SKIP() << "no console to set code pages on";
    }
    for (const CodePageKind& k : kKinds) {
        SCOPED_TRACE(k.code_page);
        ASSERT_TRUE(SetConsoleOutputCP(k.code_page));
        expect_charset_of(k.code_page);
    }
    SetConsoleOutputCP(start);
}

TEST(CodePage, TerminalBytesOfACharacter) {
    struct Case {
        Charset charset;
        char32_t ch;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {kCp850, U'Ç', "\x80"},  // a letter, where an 8-bit terminal would see C1
        {kCp850, U'ü', "\x81"},
        {kCp850, U'─', "\xc4"},
        {kCp850, U'≡', std::nullopt},  // not in 850, and no look-alike in its place
        {kCp1252, U'€', "\x80"},
        {kCp1252, U'é', "\xe9"},
        {kCp1252, U'─', std::nullopt},
        {kCp1252, U'\u0085', std::nullopt},  // a C1 control
        {kCp932, U'A', "A"},
        {kCp932, U'\uff71', "\xb1"},   // a half-width katakana: one byte, one column
        {kCp932, U'─', std::nullopt},  // two bytes there, two columns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.charset.code_page()) + " U+" +
                     std::to_string(std::uint32_t{c.ch}));
        EXPECT_EQ(c.charset.terminal_bytes(c.ch), c.bytes);
    }
}

TEST(CodePage, ReadsTheBytesOfTheCodePage) {
    struct Case {
        const char* what;
        Charset charset;
        std::string text;
        std::string bytes;
        std::string fault;
    };
    const Case cases[] = {
        {"850: a letter of both", kCp850, "\x80\x81", "\x80\x81", ""},
        {"850: a letter 437 lacks", kCp850, "\xb5", "",
         "the character U+00C1, which code page 437 lacks"},
        {"1252: letters elsewhere in 437", kCp1252, "\xe9\xc7", "\x82\x80", ""},
        {"1252: a byte it leaves undefined stands for its C1 control", kCp1252, "A\x81", "",
         "the character U+0081, which code page 437 lacks"},
        {"932: a double-byte character", kCp932, "\x84\x9f", "\xc4", ""},
        {"932: a cut one", kCp932, "A\x84", "", "bytes that are no character of the locale"},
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

TEST(CodePage, EscapesOnlyWhatAConsoleActsOn) {
    struct Case {
        const char* what;
        Charset charset;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"850: letters from 128 to 159 kept", kCp850, "\x80\x9b\x9f", "\x80\x9b\x9f"},
        {"1252: C1 controls of the bytes it leaves undefined", kCp1252, "\x80\x81\x9d",
         "\x80\\x81\\x9d"},
        {"932: a double-byte character whose second byte is a backslash", kCp932, "\x95\x5c\x1b",
         "\x95\x5c\\x1b"},
        {"932: a cut one", kCp932, "\x95", "\\x95"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(escape_controls(c.text, c.charset), c.shown);
    }
}

TEST(CodePage, TextsOfTheWFunctions) {
    EXPECT_EQ(to_wide("caf\x82", kCp437), L"caf\u00e9");
    EXPECT_EQ(to_wide("caf\xc3\xa9", Charset(Kind::kUtf8)), L"caf\u00e9");
    EXPECT_EQ(to_wide("\x95\x5c", kCp932), L"\u8868");
    NarrowText narrow = from_wide(L"caf\u00e9", kCp850);
    EXPECT_EQ(narrow.text, "caf\x82");
    EXPECT_TRUE(narrow.whole);
    narrow = from_wide(L"5 \u20ac", kCp850);  // no euro in 850, and no look-alike for it
    EXPECT_FALSE(narrow.whole);
    EXPECT_EQ(narrow.text, "5 ?");
    EXPECT_TRUE(from_wide(L"\u20ac\U0001F600", Charset(Kind::kUtf8)).whole);
}

}  // namespace
}  // namespace platform
