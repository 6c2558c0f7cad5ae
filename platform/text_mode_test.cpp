/*
 * Checks what the reader keeps and what it notes, with a table of inputs and a comparison of
 * readers with and without notes. Inputs read with notes go through a helper that feeds them in
 * one piece and again in single bytes, so the state carried between calls is tested too. Expected
 * lines follow from the line feeds kept in the text.
 */
#include "platform/text_mode.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Read {
    std::string text;
    TextModeNotes notes;
    bool ended;
};

// Feeds the bytes whole, then one by one; both must read the same.
Read read(const std::string& bytes, std::size_t room) {
    std::vector<char> out(room);
    Read whole;
    TextModeReader reader(out, &whole.notes);
    reader.feed(bytes);
    // text() is a view into out, which dies with this call, so the result takes its own copy.
    whole.text = reader.text();
    whole.ended = reader.ended();

    std::vector<char> out2(room);
    TextModeNotes notes;
    TextModeReader bytewise(out2, &notes);
    // Feeding goes on after the reader is done; such calls must leave the text and notes as they
    // were.
    for (char c : bytes) bytewise.feed(std::string(1, c));
    EXPECT_EQ(bytewise.text(), whole.text);
    EXPECT_EQ(notes.cr_lines, whole.notes.cr_lines);
    EXPECT_EQ(notes.ctrl_z_line, whole.notes.ctrl_z_line);
    EXPECT_EQ(notes.cut_line, whole.notes.cut_line);
    return whole;
}

TEST(TextModeNotes, SayWhatTextModeLeftOut) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t room;
        std::vector<std::size_t> cr_lines;
        std::size_t ctrl_z_line;
        std::size_t cut_line;
    };
    const Case cases[] = {
        {"CR LF and CR CR LF end lines", "A=1\r\nB=2\r\r\nC=3\r", 100, {}, 0, 0},
        {"a CR inside lines 1 and 3", "A\r1\r\nB\nC\rD\rE\n", 100, {1, 3}, 0, 0},
        {"a CR before the Ctrl-Z ends the line", "A=1\r\x1a", 100, {}, 0, 0},
        {"text after the Ctrl-Z",
         "A\nB\x1a"
         "C\n",
         100,
         {},
         2,
         0},
        {"a Ctrl-Z at the very end", "A\nB\n\x1a", 100, {}, 0, 0},
        {"cut at the buffer's end", "ABCD\nEF", 6, {}, 0, 2},
        {"nothing but CR and a last Ctrl-Z past it", "ABCD\nE\r\x1a", 6, {}, 0, 0},
        {"text after a Ctrl-Z past a full buffer", "ABCD\nE\r\x1aXYZ", 6, {}, 2, 0},
        {"text after a Ctrl-Z right after a full buffer", "ABCD\nE\x1aX", 6, {}, 2, 0},
        // The 4096th character is the last of 4089 line feeds after the first line.
        {"text after a Ctrl-Z right after 4096 characters",
         "PANX=1\r\n" + std::string(4089, '\n') + "\x1aPRINT=SECRET",
         4096,
         {},
         4091,
         0},
        {"a full buffer and the end of the file", "ABCDEF", 6, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read r = read(c.bytes, c.room);
        EXPECT_EQ(r.notes.cr_lines, c.cr_lines);
        EXPECT_EQ(r.notes.ctrl_z_line, c.ctrl_z_line);
        EXPECT_EQ(r.notes.cut_line, c.cut_line);
    }
}

TEST(TextModeNotes, TakeNothingFromTheText) {
    const std::string bytes =
        "A=1\r\nB\r2\r\n\x1a"
        "C=3";
    std::array<char, 64> plain_out;
    TextModeReader plain(plain_out);
    plain.feed(bytes);
    EXPECT_TRUE(plain.ended());  // at the Ctrl-Z: a reader without notes needs no more
    Read noted = read(bytes, 64);
    EXPECT_EQ(noted.text, plain.text());
    EXPECT_EQ(noted.text, "A=1\nB2\n");
    // With notes the reader goes past the Ctrl-Z and is done only at the C behind it; had the
    // bytes stopped at the Ctrl-Z, this would be false.
    EXPECT_TRUE(noted.ended);
}

}  // namespace
}  // namespace platform
