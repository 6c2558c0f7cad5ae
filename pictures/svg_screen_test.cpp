/*
 * Checks the SVG output and the XML escaping against exact text. Each screen test writes bytes
 * into a fresh video, builds the expected document from the helpers and compares whole strings, so
 * even a change of spacing or attribute order fails. Colours, sizes and positions are mostly
 * written out as numbers here, so a change to the palette or the cell size must be repeated in
 * this code.
 */
#include "pictures/svg_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace pictures {
namespace {

using namespace std::string_view_literals;

// 720 by 450 is 80 columns of 9 px by 25 rows of 18 px.
constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"450\" "
    "viewBox=\"0 0 720 450\">\n"
    "<rect x=\"0\" y=\"0\" width=\"720\" height=\"450\" fill=\"#000000\"/>\n";
constexpr std::string_view kFont =
    "<g font-family=\"DejaVu Sans Mono, Consolas, monospace\" font-size=\"15\">\n";
constexpr std::string_view kTail = "</g>\n</svg>\n";

// A picture whose screen has these rects besides the black one, and these texts.
std::string document(const std::vector<std::string>& rects, const std::vector<std::string>& texts) {
    std::string doc(kHead);
    for (const std::string& r : rects) doc += r + "\n";
    // The group comes after the rects because SVG paints in document order, and a later background
    // would cover the characters.
    doc += kFont;
    for (const std::string& t : texts) doc += t + "\n";
    doc += kTail;
    return doc;
}

// The caller works out the numbers: x is column * 9, y is row * 18 + 14, and length is the count
// of cells * 9. The content must already be escaped.
std::string text(std::string_view x, std::string_view y, std::string_view fill,
                 std::string_view length, std::string_view content) {
    return "<text x=\"" + std::string(x) + "\" y=\"" + std::string(y) + "\" fill=\"" +
           std::string(fill) + "\" textLength=\"" + std::string(length) +
           "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">" + std::string(content) +
           "</text>";
}

struct Write {
    int row;  // 0-based, as the video counts
    int col;
    // A literal with a zero byte in it needs the sv suffix, or the view would end at that byte.
    std::string_view bytes;
    std::uint8_t attr;
};

// Sets the cursor for every byte, so the columns do not depend on where a write leaves it. The row
// stays fixed, so the bytes must end by column 80.
void put(platform::Video& video, const Write& w) {
    for (std::size_t i = 0; i < w.bytes.size(); ++i) {
        video.set_cursor(w.row, w.col + static_cast<int>(i));
        video.write_char_attr(static_cast<std::uint8_t>(w.bytes[i]), w.attr, 1);
    }
}

TEST(SvgScreen, BlankScreenIsTheBlackRectAlone) {
    platform::Video video;
    EXPECT_EQ(svg_screen(video), document({}, {}));
}

TEST(SvgScreen, CellsBecomeRectsAndTexts) {
    struct Case {
        const char* name;
        std::vector<Write> writes;
        std::vector<std::string> rects;
        std::vector<std::string> texts;
    };
    // In the label case, PRINT at row 20, column 16 gives x = 144, a rect at y = 360 and a
    // baseline at 374. The blank before F3 is dropped, so that text starts at column 22, x = 198.
    // In the blink case, 0x1E and 0x9F both have background 1, so they share one rect 18 px wide
    // but remain two texts.
    const Case cases[] = {
        {"XML specials escaped",
         {{0, 0, "A&B <C>", 0x07}},
         {},
         {text("0", "14", "#AAAAAA", "63", "A&amp;B &lt;C&gt;")}},
        {"code page 437 glyphs",
         {{2, 4, "\xB3\x10\xC9\xCD", 0x07}},
         {},
         {text("36", "50", "#AAAAAA", "36", "\u2502\u25BA\u2554\u2550")}},
        {"highlighted label beside its key name",
         {{20, 16, "PRINT", 0x70}, {20, 21, " F3", 0x07}},
         {R"(<rect x="144" y="360" width="45" height="18" fill="#AAAAAA"/>)"},
         {text("144", "374", "#000000", "45", "PRINT"), text("198", "374", "#AAAAAA", "18", "F3")}},
        {"blanks inside a run kept, at its ends dropped",
         {{5, 10, "  A  B  ", 0x07}},
         {},
         {text("108", "104", "#AAAAAA", "36", "A  B")}},
        {"a highlighted run of blanks has its rect only",
         {{24, 70, "     ", 0x70}},
         {R"(<rect x="630" y="432" width="45" height="18" fill="#AAAAAA"/>)"},
         {}},
        {"byte 0 is a blank, byte 255 the no-break space",
         {{3, 0, "\0Z\xFF"sv, 0x07}},
         {},
         {text("9", "68", "#AAAAAA", "18", "Z\u00A0")}},
        {"one background for runs of one background colour; blink not shown",
         {{1, 0, "X", 0x1E}, {1, 1, "Y", 0x9F}, {1, 2, "Z", 0x4F}},
         {R"(<rect x="0" y="18" width="18" height="18" fill="#0000AA"/>)",
          R"(<rect x="18" y="18" width="9" height="18" fill="#AA0000"/>)"},
         {text("0", "32", "#FFFF55", "9", "X"), text("9", "32", "#FFFFFF", "9", "Y"),
          text("18", "32", "#FFFFFF", "9", "Z")}},
        {"foreground colours of the low nibble",
         {{7, 0, "a", 0x01}, {7, 1, "b", 0x08}, {7, 2, "c", 0x06}, {7, 3, "d", 0x0D}},
         {},
         {text("0", "140", "#0000AA", "9", "a"), text("9", "140", "#555555", "9", "b"),
          text("18", "140", "#AA5500", "9", "c"), text("27", "140", "#FF55FF", "9", "d")}},
        {"the last cell of the screen",
         {{24, 78, "ab", 0x70}},
         {R"(<rect x="702" y="432" width="18" height="18" fill="#AAAAAA"/>)"},
         {text("702", "446", "#000000", "18", "ab")}},
        {"rows in order, each run its own text",
         {{18, 0, "KESTRA", 0x07}, {0, 0, "PRINT=", 0x07}},
         {},
         {text("0", "14", "#AAAAAA", "54", "PRINT="), text("0", "338", "#AAAAAA", "54", "KESTRA")}},
    };
    for (const Case& c : cases) {
        // A new video for each case, since cells written by one would show in the next.
        platform::Video video;
        for (const Write& w : c.writes) put(video, w);
        EXPECT_EQ(svg_screen(video), document(c.rects, c.texts)) << c.name;
    }
}

// Every byte in its own column: bytes 1 to 255 on rows 1 to 4, 80 to a row (row 1 starts at 1).
TEST(SvgScreen, EveryByteShowsItsGlyphInItsColumn) {
    platform::Video video;
    std::vector<std::string> texts;
    for (int row = 0; row < 4; ++row) {
        // Row 0 leaves out byte 0, so its text starts at x = 9 and spans 79 cells, 711 px. Row 3
        // holds bytes 240 to 255: 16 cells, 144 px. No row's text begins or ends with a blank that
        // would be trimmed, as byte 32 lies inside row 0.
        int first = row == 0 ? 1 : row * 80;
        int last = row == 3 ? 256 : (row + 1) * 80;
        std::string content;
        // An int, because last reaches 256, which a byte could not hold.
        for (int b = first; b < last; ++b) {
            auto byte = static_cast<std::uint8_t>(b);
            video.set_cursor(row, b - row * 80);
            video.write_char_attr(byte, 0x07, 1);
            if (byte == '&') {
                content += "&amp;";
            } else if (byte == '<') {
                content += "&lt;";
            } else if (byte == '>') {
                content += "&gt;";
            } else {
                // The expected glyph comes from the same conversion the picture uses, so this test
                // checks place and escaping; the code page case above compares glyphs with
                // literals.
                platform::cp437::append_utf8(content, platform::cp437::to_unicode(byte));
            }
        }
        texts.push_back(text(std::to_string((first - row * 80) * 9), std::to_string(row * 18 + 14),
                             "#AAAAAA", std::to_string((last - first) * 9), content));
    }
    EXPECT_EQ(svg_screen(video), document({}, texts));
}

// The code points sit on both sides of each limit: D7FF and D800, DFFF and E000, FFFD and FFFE,
// 10FFFF and 110000.
TEST(XmlChar, EscapesSpecialsAndReplacesWhatXmlForbids) {
    struct Case {
        char32_t ch;
        std::string_view xml;
    };
    const Case cases[] = {
        {U'&', "&amp;"},
        {U'<', "&lt;"},
        {U'>', "&gt;"},
        {U'"', "\""},
        {U'A', "A"},
        {U' ', " "},
        {U'\u00A0', "\u00A0"},
        {U'\u2502', "\u2502"},
        {U'\uD7FF', "\uD7FF"},
        {U'\uE000', "\uE000"},
        {U'\uFFFD', "\uFFFD"},
        {U'\U0001F600', "\U0001F600"},
        {U'\U0010FFFF', "\U0010FFFF"},
        {0x00, "\uFFFD"},
        {0x01, "\uFFFD"},
        {U'\t', "\uFFFD"},
        {U'\n', "\uFFFD"},
        {U'\r', "\uFFFD"},
        {0x1F, "\uFFFD"},
        {0xD800, "\uFFFD"},
        {0xDFFF, "\uFFFD"},
        {0xFFFE, "\uFFFD"},
        {0xFFFF, "\uFFFD"},
        {0x110000, "\uFFFD"},
    };
    for (const Case& c : cases) {
        // Starts with a character in place to show that the function appends and does not
        // overwrite.
        std::string out = "x";
        append_xml_char(out, c.ch);
        EXPECT_EQ(out, "x" + std::string(c.xml)) << "U+" << std::hex << static_cast<unsigned>(c.ch);
    }
}

}  // namespace
}  // namespace pictures
