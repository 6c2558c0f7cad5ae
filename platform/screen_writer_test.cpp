/*
 * Checks the bytes that ScreenWriter sends for a Video in two ways: against exact expected
 * strings, which pin down their cost, and by feeding them to an emulated terminal whose cells,
 * colours and cursor must then match the video. A test draws on a Video, takes the bytes from
 * update and hands them to a ScreenReader, after which shows and well_formed judge the result. The
 * writer remembers what it has sent, so a reader has to receive the updates in order, or a full
 * repaint after invalidate, before it can be compared with the video again.
 */
#include "platform/screen_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/charset.h"
#include "platform/cp437.h"
#include "platform/video.h"
#include "tests/support/made_locales.h"
#include "tests/support/screen_reader.h"

namespace platform {
namespace {

// The colours come before the clear, because a terminal with background colour erase fills erased
// cells with the background in force. The other way round, the screen would be cleared in whatever
// colours the terminal had before.
const std::string kFreshStart = "\x1b[37;40m\x1b[H\x1b[2J";

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// A terminal emulator (support::ScreenReader) reads the writer's bytes, so the tests check what a
// terminal shows.
using support::ScreenReader;

// The character in a cell; a cell never written holds a blank.
char32_t ch(const ScreenReader& term, int row, int col) {
    std::u32string text = term.cell(row, col).text;
    return text.empty() ? U' ' : text[0];
}

// The terminal colour number each PC colour should show as.
int expected_colour(int pc) {
    // PC colours hold blue in bit 0 and red in bit 2, terminal colours the reverse, so the table
    // swaps these two bits. Bit 3, brightness, is carried over: for 0x0E, entry 6 gives 3, and
    // adding 8 gives 11.
    static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pc & 7] + (pc & 8);
}

// A terminal of a UTF-8 locale, or of the C locale (ASCII).
Charset charset_of(bool utf8) {
    return Charset(utf8 ? Charset::Kind::kUtf8 : Charset::Kind::kAscii);
}

char32_t expected_glyph(std::uint8_t byte, bool utf8) {
    return utf8 ? cp437::to_unicode(byte) : static_cast<char32_t>(cp437::ascii_standin(byte));
}

// The terminal shows the video's cells in its top left 25 x 80, blanks elsewhere, and the
// video's cursor.
::testing::AssertionResult shows(const ScreenReader& term, const Video& video, bool utf8) {
    // The loops walk the terminal's size, not the video's, so on a larger terminal they also see
    // text that ran past column 79 or row 24.
    for (int r = 0; r < term.rows(); ++r) {
        for (int c = 0; c < term.cols(); ++c) {
            if (r >= kRows || c >= kCols) {
                if (ch(term, r, c) != U' ') {
                    return ::testing::AssertionFailure()
                           << "written outside the screen at row " << r << " col " << c;
                }
                continue;
            }
            const Cell& want = video.cell(r, c);
            support::ScreenCell got = term.cell(r, c);
            char32_t got_ch = ch(term, r, c);
            char32_t want_ch = expected_glyph(want.ch, utf8);
            int want_fg = expected_colour(want.attr & 0x0F);
            // The mask drops the top bit of the attribute, so 0x87 and 0x07 are expected to show
            // the same background.
            int want_bg = expected_colour((want.attr >> 4) & 7);
            // A character that takes two columns would push the rest of its row to the right, so
            // the width has to be 1 even where the character itself matches.
            if (got_ch != want_ch || got.fg != want_fg || got.bg != want_bg || got.width != 1) {
                return ::testing::AssertionFailure()
                       << "row " << r << " col " << c << ": byte " << int{want.ch} << " attr "
                       << int{want.attr} << " shows U+" << std::hex << std::uint32_t{got_ch}
                       << " fg " << std::dec << got.fg << " bg " << got.bg << " width " << got.width
                       << ", expected U+" << std::hex << std::uint32_t{want_ch} << std::dec
                       << " fg " << want_fg << " bg " << want_bg;
            }
        }
    }
    if (term.cursor_visible() != video.cursor_visible()) {
        return ::testing::AssertionFailure() << "cursor visible " << term.cursor_visible();
    }
    // The position counts only while the cursor is visible: the writer does not move a hidden
    // cursor, which then stays wherever the last output left it.
    if (video.cursor_visible() &&
        (term.cursor_row() != video.cursor_row() || term.cursor_col() != video.cursor_col())) {
        return ::testing::AssertionFailure()
               << "cursor at " << term.cursor_row() << "," << term.cursor_col() << ", expected "
               << video.cursor_row() << "," << video.cursor_col();
    }
    // Checked apart from the cells, since a scrolled screen can still match, for example when its
    // rows are all alike.
    if (term.lines_scrolled_off() != 0) {
        return ::testing::AssertionFailure() << "the terminal scrolled";
    }
    return ::testing::AssertionSuccess();
}

// The output holds only the sequences the writer may send (cursor moves, colours, clear, cursor
// show and hide, CR, BS) and printable text: UTF-8 without C1 controls, or printable ASCII.
::testing::AssertionResult well_formed(const std::string& out, bool utf8) {
    std::size_t i = 0;
    // Captures i by reference, so the message names the byte the scan had reached when it failed.
    auto fail = [&](const char* what) {
        return ::testing::AssertionFailure()
               << what << " at byte " << i << " of " << ::testing::PrintToString(out);
    };
    while (i < out.size()) {
        auto b = static_cast<unsigned char>(out[i]);
        if (b == 0x1b) {
            if (i + 1 >= out.size() || out[i + 1] != '[') return fail("ESC without CSI");
            std::size_t j = i + 2;
            std::string params;
            // Collects the parameter bytes up to the first other byte, which is taken as the final
            // byte. For ESC[4;80H, params is "4;80" and the final byte is H.
            while (j < out.size() &&
                   std::string_view("0123456789;?").find(out[j]) != std::string_view::npos) {
                params += out[j++];
            }
            if (j >= out.size()) return fail("unterminated CSI");
            char final = out[j];
            // The private marker '?' is accepted in just two sequences, ESC[?25h and ESC[?25l.
            // With H, J, C, D or m it is refused, and so are h and l with other parameters.
            bool ok = std::string_view("HJCDm").find(final) != std::string_view::npos
                          ? params.find('?') == std::string::npos
                          : (final == 'h' || final == 'l') && params == "?25";
            if (!ok) return fail("unexpected CSI");
            i = j + 1;
        } else if (b == '\r' || b == '\b' || b == '\n') {
            ++i;
        } else if (b < 0x20 || b == 0x7f) {
            return fail("control character");
        } else if (b < 0x80) {
            ++i;
        } else if (!utf8) {
            return fail("non-ASCII byte");
        } else {
            // The lead byte tells how many continuation bytes follow. A byte from 0x80 to 0xBF
            // cannot lead, so it gives -1 and fails below.
            int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
            // The last continuation byte sits at i + extra and must lie inside the string; this
            // check keeps the loop below from reading past the end.
            if (extra < 0 || i + static_cast<std::size_t>(extra) >= out.size()) {
                return fail("bad UTF-8");
            }
            // Keeps the payload bits of the lead byte: five for one continuation byte, four for
            // two, three for three. For C3 A9 that leaves 3, and the loop makes (3 << 6) | 0x29 =
            // 0xE9.
            char32_t cp = b & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) {
                auto cont = static_cast<unsigned char>(out[i + static_cast<std::size_t>(k)]);
                if ((cont & 0xC0) != 0x80) return fail("bad UTF-8");
                cp = (cp << 6) | (cont & 0x3F);
            }
            // Plain ASCII was handled above, so a small value here is either a C1 control (0x80 to
            // 0x9F) or a longer spelling of an ASCII character: C1 81 decodes to 0x41.
            if (cp < 0xA0) return fail("C1 control or overlong UTF-8");
            i += static_cast<std::size_t>(extra) + 1;
        }
    }
    return ::testing::AssertionSuccess();
}

// Writes text at a place with console output; the cursor ends behind it.
void put(Video& video, int row, int col, const std::string& text, std::uint8_t attr = kNormalAttr) {
    video.set_cursor(row, col);
    for (char c : text) video.console_out(static_cast<std::uint8_t>(c), attr);
}

// Once the cursor is hidden, an update moves it only as far as writing cells requires, so cases
// that call this expect no closing cursor move.
void hide_cursor(Video& video) {
    video.set_cursor_shape(0x20, 0);
}
void show_cursor(Video& video) {
    video.set_cursor_shape(6, 7);
}

TEST(ScreenWriterTest, SgrForMapsPcColoursToAnsi) {
    struct Case {
        std::uint8_t attr;
        const char* sgr;
    };
    // The pairs cover the swapped colour bits, bright foregrounds and the ignored top bit. In
    // 0x4E, foreground 14 becomes 11 and is sent as 93, and background 4 becomes 1 and is sent as
    // 41; 0x8F and 0xF8 lose their top bit and give backgrounds 40 and 47.
    const Case cases[] = {
        {0x07, "37;40"}, {0x70, "30;47"}, {0x00, "30;40"}, {0x1F, "97;44"},
        {0x4E, "93;41"}, {0x35, "35;46"}, {0x62, "32;43"}, {0x19, "94;44"},
        {0x0C, "91;40"}, {0x0B, "96;40"}, {0x8F, "97;40"}, {0xF8, "90;47"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenWriter::sgr_for(c.attr), c.sgr) << "attr " << int{c.attr};
    }
}

// One drawing made on a new Video, with the exact bytes the first update must give for it in
// either charset.
struct FirstPaintCase {
    const char* name;
    std::function<void(Video&)> draw;
    std::string expected;
};

TEST(ScreenWriterTest, FirstPaintClearsWritesOnlyNonBlankCells) {
    const FirstPaintCase cases[] = {
        // The erased cells of the cursor's row are written, so that a block cursor on them
        // takes the screen's colours, not the terminal's own.
        {"empty screen, cursor shown", [](Video&) {}, kFreshStart + blanks(80) + "\x1b[H\x1b[?25h"},
        {"empty screen, cursor hidden", [](Video& v) { hide_cursor(v); },
         kFreshStart + "\x1b[?25l"},
        {"a few words",
         [](Video& v) {
             // From the end of KESTRA at column 6, two line feeds go down to row 2 and keep the
             // column, then ESC[4C reaches column 10. The cursor's row 24 is filled with blanks,
             // and since the last column leaves the position unknown, an absolute move brings the
             // cursor back.
             put(v, 0, 0, "KESTRA");
             put(v, 2, 10, "Menu");
             v.set_cursor(24, 0);
         },
         kFreshStart + "KESTRA\n\n\x1b[4CMenu\x1b[25H" + blanks(80) + "\x1b[25H\x1b[?25h"},
        {"a highlighted word, cursor hidden",
         [](Video& v) {
             // With the cursor hidden, no row of blanks is needed, so the output is one move, one
             // colour change and the word.
             put(v, 4, 2, "Plot", kHighlightAttr);
             hide_cursor(v);
         },
         kFreshStart + "\x1b[5;3H\x1b[30;47mPlot\x1b[?25l"},
        {"blanks in other colours are written",
         [](Video& v) {
             // write_char_attr leaves the cursor at the start of the run. The three highlighted
             // blanks differ from the cleared screen and have to be sent; the other 77 complete
             // the cursor's row in normal colours.
             v.set_cursor(1, 0);
             v.write_char_attr(' ', kHighlightAttr, 3);
         },
         kFreshStart + "\n\r\x1b[30;47m   \x1b[37;40m" + blanks(77) + "\x1b[2H\x1b[?25h"},
    };
    for (const FirstPaintCase& c : cases) {
        for (bool utf8 : {true, false}) {
            Video video;
            // A new Video and a new writer for each charset, so nothing carries over from the case
            // before.
            c.draw(video);
            ScreenWriter writer(charset_of(utf8));
            std::string out = writer.update(video);
            EXPECT_EQ(out, c.expected) << c.name << (utf8 ? " (UTF-8)" : " (ASCII)");
            ScreenReader term(kRows, kCols);
            term.feed(out);
            EXPECT_TRUE(shows(term, video, utf8)) << c.name;
        }
    }
}

// A terminal that erases to its own background (read here as one) is never left to show an
// erased cell: the first paint writes each cell, and later changes cost what they cost with bce.
TEST(ScreenWriterTest, NoBceEveryCellIsPaintedChangesCostSame) {
    // The last put leaves the cursor at row 24, column 7, which is where the character typed
    // further down lands.
    Video video;
    put(video, 0, 0, "KESTRA");
    put(video, 20, 8, "PLOT", kHighlightAttr);
    put(video, 24, 0, "C:\\KES>");
    for (bool utf8 : {true, false}) {
        ScreenWriter with_bce(charset_of(utf8));
        ScreenWriter without_bce(charset_of(utf8), false);
        std::string bce_out = with_bce.update(video);
        std::string painted = without_bce.update(video);
        ASSERT_TRUE(well_formed(painted, utf8));

        // A check on the test itself: output that relies on background colour erase must look
        // wrong on this reader, or the comparison with term below would prove nothing.
        ScreenReader erasing_to_default(kRows, kCols, false);
        erasing_to_default.feed(bce_out);
        EXPECT_FALSE(shows(erasing_to_default, video, utf8)) << "the reader sees erased cells";
        ScreenReader term(kRows, kCols, false);
        for (char byte : painted) term.feed(std::string(1, byte));  // sequences cut anywhere
        EXPECT_TRUE(shows(term, video, utf8));
        // Each of the 2000 cells costs at least one byte when none is left to the clear.
        EXPECT_GE(painted.size(), std::size_t{kRows * kCols});

        video.teletype('d');
        EXPECT_EQ(without_bce.update(video), "d");
        EXPECT_EQ(with_bce.update(video), "d");
        // The repaint is computed before the noise is fed but read after it. It still has to cover
        // the noise, and also the typed character, which this reader was never sent.
        without_bce.invalidate();
        std::string repainted = without_bce.update(video);
        term.feed("\x1b[3;3H\x1b[44mnoise");
        term.feed(repainted);
        EXPECT_TRUE(shows(term, video, utf8)) << "after invalidate";
        // Blanks out the typed character and puts the cursor back on it, so the second charset
        // starts from the same video as the first.
        video.set_cursor(24, 7);
        video.write_char_attr(' ', kNormalAttr, 1);
    }
}

TEST(ScreenWriterTest, InvalidateRepaintsLikeAFirstPaint) {
    Video video;
    // The put leaves a visible cursor behind the word, so the compared output includes the clear,
    // the text and the closing cursor move.
    put(video, 3, 3, "Title");
    ScreenWriter writer(charset_of(true));
    std::string first = writer.update(video);
    EXPECT_EQ(writer.update(video), "");
    writer.invalidate();
    EXPECT_EQ(writer.update(video), first);
}

// before is drawn ahead of the first update and change ahead of the second; expected holds the
// bytes of the second update alone.
struct ChangeCase {
    const char* name;
    std::function<void(Video&)> before;
    std::function<void(Video&)> change;
    std::string expected;
};

TEST(ScreenWriterTest, ChangesCostOnlyWhatDiffers) {
    const ChangeCase cases[] = {
        {"nothing changed", [](Video& v) { put(v, 10, 10, "Drawing"); }, [](Video&) {}, ""},
        {"one character typed on the last row", [](Video& v) { put(v, 24, 0, "C:\\KES>"); },
         [](Video& v) { v.teletype('d'); }, "d"},
        {"one character typed in the last column but one",
         [](Video& v) { put(v, 24, 70, "abcdefgh"); }, [](Video& v) { v.teletype('i'); }, "i"},
        {"a word highlighted",
         [](Video& v) {
             // The line on row 20 is painted last, which leaves the terminal's cursor far from row
             // 5 in normal colours. The change therefore begins with an absolute move.
             put(v, 5, 10, "Print");
             put(v, 20, 0, "F1 Help");
             hide_cursor(v);
         },
         [](Video& v) { put(v, 5, 10, "Print", kHighlightAttr); }, "\x1b[6;11H\x1b[30;47mPrint"},
        {"the highlight moves down: colours change only where a cell needs them",
         [](Video& v) {
             // Setup was painted last, in normal colours, so Print can be rewritten without a
             // colour sequence; a single change then comes before Setup.
             put(v, 5, 10, "Print", kHighlightAttr);
             put(v, 6, 10, "Setup");
             hide_cursor(v);
         },
         [](Video& v) {
             put(v, 5, 10, "Print");
             put(v, 6, 10, "Setup", kHighlightAttr);
         },
         "\x1b[6;11HPrint\x1b[7;11H\x1b[30;47mSetup"},
        {"only the foreground changes",
         [](Video& v) {
             // The terminal already has background 40 in force, so 97 is sent by itself. The next
             // case is the reverse: the foreground stays and 44 is sent alone.
             put(v, 3, 0, "Name");
             put(v, 20, 0, "F1 Help");
             hide_cursor(v);
         },
         [](Video& v) { put(v, 3, 0, "Name", 0x0F); }, "\x1b[4H\x1b[97mName"},
        {"only the background changes",
         [](Video& v) {
             put(v, 3, 0, "Name");
             put(v, 20, 0, "F1 Help");
             hide_cursor(v);
         },
         [](Video& v) { put(v, 3, 0, "Name", 0x17); }, "\x1b[4H\x1b[44mName"},
        {"the blink bit shows nothing",
         [](Video& v) {
             put(v, 3, 0, "Name");
             put(v, 20, 0, "F1 Help");
             hide_cursor(v);
         },
         [](Video& v) { put(v, 3, 0, "Name", 0x87); }, ""},
        {"a hidden cursor is not moved", [](Video& v) { hide_cursor(v); },
         [](Video& v) { v.set_cursor(10, 10); }, ""},
        {"the cursor is hidden", [](Video&) {}, [](Video& v) { hide_cursor(v); }, "\x1b[?25l"},
        {"the cursor is shown", [](Video& v) { hide_cursor(v); },
         [](Video& v) {
             // Row 10 was only erased so far. Once a visible cursor stands on it, its 80 cells are
             // written, and an absolute move follows because the last column was filled.
             v.set_cursor(10, 10);
             show_cursor(v);
         },
         "\x1b[11H" + blanks(80) + "\x1b[11;11H\x1b[?25h"},
        {"the cursor goes home", [](Video& v) { v.set_cursor(7, 7); },
         [](Video& v) { v.set_cursor(0, 0); }, "\x1b[H" + blanks(80) + "\x1b[H"},
        {"a cell in the first row",
         [](Video& v) {
             // An omitted row parameter means row 1, so ESC[;6H saves one byte over ESC[1;6H.
             put(v, 3, 3, "x");
             hide_cursor(v);
         },
         [](Video& v) { put(v, 0, 5, "y"); }, "\x1b[;6Hy"},
        {"one unchanged cell between changes is rewritten",
         [](Video& v) {
             // The first paint ends at column 13. Three backspaces take 3 bytes where ESC[3D takes
             // 4, and rewriting the b takes 1 byte where ESC[C takes 3.
             put(v, 2, 10, "abc");
             hide_cursor(v);
         },
         [](Video& v) {
             put(v, 2, 10, "x");
             put(v, 2, 12, "z");
         },
         "\b\b\bxbz"},
        {"a longer gap is skipped",
         [](Video& v) {
             // Here the sequences win: from column 17 to 10, ESC[7D is 4 bytes against seven
             // backspaces, and the gap of five cells takes 4 bytes as ESC[5C against 5 characters.
             put(v, 2, 10, "abcdefg");
             hide_cursor(v);
         },
         [](Video& v) {
             put(v, 2, 10, "x");
             put(v, 2, 16, "y");
         },
         "\x1b[7Dx\x1b[5Cy"},
        {"a gap in other colours is skipped, not rewritten",
         [](Video& v) {
             // Rewriting the b would need its highlight colours and then the normal ones again, so
             // the 3 bytes of ESC[C are cheaper.
             put(v, 2, 10, "a");
             put(v, 2, 11, "b", kHighlightAttr);
             put(v, 2, 12, "c");
             hide_cursor(v);
         },
         [](Video& v) {
             put(v, 2, 10, "x");
             put(v, 2, 12, "z");
         },
         "\b\b\bx\x1b[Cz"},
        {"the cursor goes back two cells",
         [](Video& v) {
             put(v, 2, 10, "abcd");
             v.set_cursor(2, 0);
         },
         [](Video& v) {
             put(v, 2, 10, "xyz");
             v.set_cursor(2, 11);
         },
         "\x1b[10Cxyz\b\b"},
        {"the cursor goes back far", [](Video& v) { v.set_cursor(2, 0); },
         [](Video& v) {
             // The text ends at column 43 and the cursor belongs at 30: ESC[13D takes 5 bytes, an
             // absolute move to row 3, column 31 would take 7.
             put(v, 2, 40, "xyz");
             v.set_cursor(2, 30);
         },
         "\x1b[40Cxyz\x1b[13D"},
        {"the cursor goes to the start of the row", [](Video& v) { v.set_cursor(2, 0); },
         [](Video& v) {
             put(v, 2, 40, "x");
             v.set_cursor(2, 0);
         },
         "\x1b[40Cx\r"},
        {"the cursor goes near the start of the row", [](Video& v) { v.set_cursor(2, 0); },
         [](Video& v) {
             // Columns 0 and 1 hold blanks in the colours in force, so after the carriage return
             // two spaces rewrite them unchanged and serve as the move, 3 bytes in all.
             put(v, 2, 40, "x");
             v.set_cursor(2, 2);
         },
         "\x1b[40Cx\r  "},
        {"the last column leaves the cursor unknown", [](Video& v) { hide_cursor(v); },
         [](Video& v) {
             // After a character in column 79, terminals differ on where the cursor is, so the
             // next row is reached by an absolute move and not by a relative one.
             put(v, 3, 79, "x");
             put(v, 4, 0, "y");
         },
         "\x1b[4;80Hx\x1b[5Hy"},
        {"a run over the end of a row", [](Video& v) { hide_cursor(v); },
         [](Video& v) { put(v, 3, 78, "wxyz"); }, "\x1b[4;79Hwx\x1b[5Hyz"},
    };
    for (const ChangeCase& c : cases) {
        Video video;
        c.before(video);
        // The ASCII charset keeps one byte to a character, so the expected strings count cells
        // directly.
        ScreenWriter writer(charset_of(false));
        ScreenReader term(kRows, kCols);
        term.feed(writer.update(video));
        c.change(video);
        std::string out = writer.update(video);
        EXPECT_EQ(out, c.expected) << c.name;
        term.feed(out);
        // The reader has seen both updates, so this shows that the short output, added to the
        // first paint, gives the whole screen.
        EXPECT_TRUE(shows(term, video, false)) << c.name;
    }
}

TEST(ScreenWriterTest, TypingALineCostsOneBytePerCharacter) {
    Video video;
    put(video, 24, 0, "Name: ");
    ScreenWriter writer(charset_of(true));
    // Paints the prompt and drops the bytes, so that the loop measures the typed characters alone.
    writer.update(video);
    for (char c : std::string("KESTRA.CFG")) {
        video.teletype(static_cast<std::uint8_t>(c));
        EXPECT_EQ(writer.update(video), std::string(1, c));
    }
}

TEST(ScreenWriterTest, ShowsEveryByteAsItsGlyph) {
    for (bool utf8 : {true, false}) {
        Video video;
        video.set_cursor(0, 0);
        for (int b = 0; b < 256; ++b) {
            // The attribute alternates from byte to byte, so a glyph shown in its neighbour's
            // colours is noticed too.
            video.console_out(static_cast<std::uint8_t>(b), b % 2 ? kNormalAttr : 0x1E);
        }
        ScreenWriter writer(charset_of(utf8));
        std::string out = writer.update(video);
        EXPECT_TRUE(well_formed(out, utf8)) << (utf8 ? "UTF-8" : "ASCII");
        // The terminal is wider than the video, so it does not wrap at column 80 for the writer:
        // the end of each video row needs a move of its own.
        ScreenReader term(kRows + 5, kCols + 20);
        term.feed(out);
        EXPECT_TRUE(shows(term, video, utf8)) << (utf8 ? "UTF-8" : "ASCII");
    }
}

// In a locale of another character set, a glyph that the set has is sent as its character there,
// the others as their ASCII stand-ins. (The terminal emulator reads UTF-8 only, so the bytes are
// checked.)
TEST(ScreenWriterTest, Latin1LocaleCharactersShowAsThemselves) {
    // The locale has to be in use before Charset::from_locale is called below, and latin1 keeps it
    // so until the test ends.
    static const support::MadeLocales locales{{"en_US", "ISO-8859-1"}};
    support::LocaleInUse latin1("en_US.ISO-8859-1", locales.folder());
    Video video;
    // e acute, box light horizontal, u diaeresis, box light vertical, sharp s, no-break space
    put(video, 0, 0, "\x82\xc4\x81\xb3\xe1\xff!");
    hide_cursor(video);
    ScreenWriter writer(Charset::from_locale());
    EXPECT_EQ(writer.update(video), kFreshStart + "\xe9-\xfc|\xdf\xa0!\x1b[?25l");
}

TEST(ScreenWriterTest, AByteThatLooksLikeTheOneShownIsNotSent) {
    for (bool utf8 : {true, false}) {
        int first = -1;
        int second = -1;
        // Stops at the first pair of bytes with the same expected glyph. Both loop conditions test
        // first, so finding one ends the outer loop as well.
        for (int a = 0; a < 256 && first < 0; ++a) {
            for (int b = a + 1; b < 256 && first < 0; ++b) {
                if (expected_glyph(static_cast<std::uint8_t>(a), utf8) ==
                    expected_glyph(static_cast<std::uint8_t>(b), utf8)) {
                    first = a;
                    second = b;
                }
            }
        }
        ASSERT_GE(first, 0) << "no two bytes look alike";
        Video video;
        hide_cursor(video);
        video.set_cursor(5, 5);
        video.write_char_attr(static_cast<std::uint8_t>(first), kNormalAttr, 1);
        ScreenWriter writer(charset_of(utf8));
        writer.update(video);
        // write_char_attr did not move the cursor, so this replaces the same cell. The byte in the
        // video changes but its glyph does not, so the writer must compare what is shown.
        video.write_char_attr(static_cast<std::uint8_t>(second), kNormalAttr, 1);
        EXPECT_EQ(writer.update(video), "") << "bytes " << first << " and " << second;
    }
}

TEST(ScreenWriterTest, FillingTheWholeScreenDoesNotScroll) {
    Video video;
    // Filling the bottom right cell is the risky step: one more printed character, or a line feed
    // on the last row, would scroll a terminal of exactly this size.
    video.write_char_attr('#', kHighlightAttr, kRows * kCols);
    video.set_cursor(kRows - 1, kCols - 1);
    ScreenWriter writer(charset_of(true));
    ScreenReader term(kRows, kCols);
    term.feed(writer.update(video));
    EXPECT_TRUE(shows(term, video, true));
}

// One setup for the random test. erase_fills_background is given to both the writer and the
// reader, so that they agree on what a clear leaves behind.
struct RandomCase {
    bool utf8;
    bool erase_fills_background;
    int term_rows;
    int term_cols;
    unsigned seed;
};

class ScreenWriterRandomTest : public ::testing::TestWithParam<RandomCase> {};

// Random screen changes, each batch sent and read back by a terminal emulator, which must then
// show exactly the video.
TEST_P(ScreenWriterRandomTest, ShowsVideo) {
    const RandomCase& param = GetParam();
    // A fixed seed makes a failure repeat with the same standard library; the engine's numbers are
    // laid down by the standard, those of the distribution below are not.
    std::mt19937 rng(param.seed);
    // Gives 0 to n - 1, so n has to be at least 1.
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // The first and last rows are each chosen outright a quarter of the time, since moves and
    // scrolling have their edge cases there. pick_col favours columns 0, 78 and 79 likewise,
    // around the wrap at the row's end.
    auto pick_row = [&] {
        int k = pick(4);
        return k == 0 ? 0 : k == 1 ? kRows - 1 : pick(kRows);
    };
    auto pick_col = [&] {
        int k = pick(5);
        return k == 0 ? 0 : k == 1 ? kCols - 1 : k == 2 ? kCols - 2 : pick(kCols);
    };
    // Two fifths normal, two fifths highlighted and one fifth anything, so that runs of equal
    // colours occur as well as odd attributes.
    auto pick_attr = [&] {
        int k = pick(5);
        return k < 2 ? kNormalAttr : k < 4 ? kHighlightAttr : static_cast<std::uint8_t>(pick(256));
    };
    auto pick_byte = [&] {
        return pick(2) ? static_cast<std::uint8_t>(0x20 + pick(95))
                       : static_cast<std::uint8_t>(pick(256));
    };

    Video video;
    ScreenWriter writer(charset_of(param.utf8), param.erase_fills_background);
    ScreenReader term(param.term_rows, param.term_cols, param.erase_fills_background);
    for (int round = 0; round < 400; ++round) {
        int ops = 1 + pick(6);
        for (int op = 0; op < ops; ++op) {
            switch (pick(12)) {
                case 0:
                case 1:
                case 2:
                    video.set_cursor(pick_row(), pick_col());
                    // Three runs in four are 1 to 12 cells long; the rest are 0 to 1999, which
                    // takes in the empty run and runs over many rows.
                    video.write_char_attr(pick_byte(), pick_attr(),
                                          pick(4) ? 1 + pick(12) : pick(kRows * kCols));
                    break;
                case 3:
                case 4:
                case 5:
                    for (int n = pick(20); n > 0; --n) video.teletype(pick_byte());
                    break;
                case 6:
                    for (int n = pick(10); n > 0; --n) video.console_out(pick_byte(), pick_attr());
                    break;
                case 7:
                case 8:
                    video.set_cursor(pick_row(), pick_col());
                    break;
                case 9:
                    if (pick(2)) {
                        show_cursor(video);
                    } else {
                        hide_cursor(video);
                    }
                    break;
                case 10:
                    if (pick(8) == 0) video.set_mode(3);
                    break;
                case 11:
                    if (pick(8) == 0) {
                        // Something else wrote on the terminal.
                        term.feed("\x1b[5;5H\x1b[31;42mnoise\x1b[10;70Hmore noise\x1b[?25l");
                        // The noise moved the cursor, changed the colours and hid the cursor, so
                        // the writer's record of the terminal is stale. Without invalidate, the
                        // next update would build on it.
                        writer.invalidate();
                    }
                    break;
            }
        }
        // Several changes are gathered into one update, so cells changed more than once in a round
        // are sent in their final state.
        std::string out = writer.update(video);
        ASSERT_TRUE(well_formed(out, param.utf8)) << "round " << round;
        term.feed(out);
        ASSERT_TRUE(shows(term, video, param.utf8)) << "round " << round;
        // With no change in between, a second update must be empty: the writer's record has caught
        // up with the video.
        ASSERT_EQ(writer.update(video), "") << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Terms, ScreenWriterRandomTest,
                         ::testing::Values(RandomCase{true, true, kRows, kCols, 1},
                                           RandomCase{false, true, kRows, kCols, 2},
                                           RandomCase{true, true, kRows + 5, kCols + 20, 3},
                                           RandomCase{false, true, kRows + 5, kCols + 20, 4},
                                           RandomCase{true, false, kRows, kCols, 5},
                                           RandomCase{false, false, kRows + 5, kCols + 20, 6}),
                         [](const ::testing::TestParamInfo<RandomCase>& test) {
                             // Builds names such as Utf8NoBce80x25. They have to be unique within
                             // the suite, so two entries that differ only in their seed would
                             // clash.
                             return std::string(test.param.utf8 ? "Utf8" : "Ascii") +
                                    (test.param.erase_fills_background ? "" : "NoBce") +
                                    std::to_string(test.param.term_cols) + "x" +
                                    std::to_string(test.param.term_rows);
                         });

}  // namespace
}  // namespace platform
