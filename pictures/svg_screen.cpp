#include "pictures/svg_screen.h"

#include <cstdint>
#include <string_view>

#include "platform/cp437.h"

namespace pictures {

namespace {

using platform::kCols;
using platform::kRows;

constexpr int kFontSize = 15;  // DejaVu Sans Mono advances about 9 px at 15 px
constexpr int kBaseline = 14;  // px below the top of a cell
constexpr std::string_view kFontFamily = "DejaVu Sans Mono, Consolas, monospace";

// The 16 colours of the CGA text modes.
constexpr std::string_view kPalette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};
constexpr std::string_view kBlack = kPalette[0];

std::string_view foreground(std::uint8_t attr) {
    return kPalette[attr & 0x0F];
}
// Bit 7 makes the character blink on a PC; a picture shows it as it stands.
std::string_view background(std::uint8_t attr) {
    return kPalette[(attr >> 4) & 0x07];
}

void append_attr(std::string& out, std::string_view name, int value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += std::to_string(value);
    out += '"';
}

void append_rect(std::string& out, int x, int y, int width, int height, std::string_view fill) {
    out += "<rect";
    append_attr(out, "x", x);
    append_attr(out, "y", y);
    append_attr(out, "width", width);
    append_attr(out, "height", height);
    out += " fill=\"";
    out += fill;
    out += "\"/>\n";
}

// One rect for each run of cells in a row that share a background other than black.
void append_backgrounds(std::string& out, const platform::Video& video, int row) {
    int col = 0;
    while (col < kCols) {
        std::string_view fill = background(video.cell(row, col).attr);
        int end = col + 1;
        while (end < kCols && background(video.cell(row, end).attr) == fill) ++end;
        if (fill != kBlack)
            append_rect(out, col * kCellWidth, row * kCellHeight, (end - col) * kCellWidth,
                        kCellHeight, fill);
        col = end;
    }
}

bool is_blank(const platform::Video& video, int row, int col) {
    return platform::cp437::to_unicode(video.cell(row, col).ch) == U' ';
}

// The cells first to last - 1 of a row, all in one attribute, without the blanks at either end;
// nothing when they are all blank. textLength holds the glyphs to their columns in any font.
void append_text(std::string& out, const platform::Video& video, int row, int first, int last) {
    while (first < last && is_blank(video, row, first)) ++first;
    while (last > first && is_blank(video, row, last - 1)) --last;
    if (first == last) return;
    out += "<text";
    append_attr(out, "x", first * kCellWidth);
    append_attr(out, "y", row * kCellHeight + kBaseline);
    out += " fill=\"";
    out += foreground(video.cell(row, first).attr);
    out += '"';
    append_attr(out, "textLength", (last - first) * kCellWidth);
    out += " lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">";
    for (int col = first; col < last; ++col)
        append_xml_char(out, platform::cp437::to_unicode(video.cell(row, col).ch));
    out += "</text>\n";
}

// One text for each run of cells in a row that share an attribute.
void append_texts(std::string& out, const platform::Video& video, int row) {
    int col = 0;
    while (col < kCols) {
        std::uint8_t attr = video.cell(row, col).attr;
        int end = col + 1;
        while (end < kCols && video.cell(row, end).attr == attr) ++end;
        append_text(out, video, row, col, end);
        col = end;
    }
}

}  // namespace

void append_xml_char(std::string& out, char32_t ch) {
    switch (ch) {
        case U'&':
            out += "&amp;";
            return;
        case U'<':
            out += "&lt;";
            return;
        case U'>':
            out += "&gt;";
            return;
        default:
            break;
    }
    bool allowed = (ch >= 0x20 && ch <= 0xD7FF) || (ch >= 0xE000 && ch <= 0xFFFD) ||
                   (ch >= 0x10000 && ch <= 0x10FFFF);
    platform::cp437::append_utf8(out, allowed ? ch : U'\uFFFD');
}

std::string svg_screen(const platform::Video& video) {
    constexpr int kWidth = kCols * kCellWidth;
    constexpr int kHeight = kRows * kCellHeight;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    append_attr(out, "width", kWidth);
    append_attr(out, "height", kHeight);
    out += " viewBox=\"0 0 " + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\">\n";
    append_rect(out, 0, 0, kWidth, kHeight, kBlack);
    for (int row = 0; row < kRows; ++row) append_backgrounds(out, video, row);
    out += "<g font-family=\"";
    out += kFontFamily;
    out += "\"";
    append_attr(out, "font-size", kFontSize);
    out += ">\n";
    for (int row = 0; row < kRows; ++row) append_texts(out, video, row);
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace pictures
