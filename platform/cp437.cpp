#include "platform/cp437.h"

namespace platform::cp437 {

namespace {

// The glyph of each byte, one row per high nibble. 0x00 shows as a blank and 0xFF is the
// no-break space.
constexpr char32_t kGlyphs[16][17] = {
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",       // 0x00
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",       // 0x10
    U" !\"#$%&'()*+,-./",      // 0x20
    U"0123456789:;<=>?",       // 0x30
    U"@ABCDEFGHIJKLMNO",       // 0x40
    U"PQRSTUVWXYZ[\\]^_",      // 0x50
    U"`abcdefghijklmno",       // 0x60
    U"pqrstuvwxyz{|}~⌂",       // 0x70
    U"ÇüéâäàåçêëèïîìÄÅ",       // 0x80
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",       // 0x90
    U"áíóúñÑªº¿⌐¬½¼¡«»",       // 0xA0
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",       // 0xB0
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧",       // 0xC0
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",       // 0xD0
    U"αßΓπΣσµτΦΘΩδ∞φε∩",       // 0xE0
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",  // 0xF0
};

// What a terminal without UTF-8 shows for each byte: letters without their accents, '+', '-',
// '|' and '=' for box drawing, '#' for shades and blocks.
constexpr char kStandins[16][17] = {
    " oo*****#o#????*",   // 0x00
    "><|!PS-|^v><L-^v",   // 0x10
    " !\"#$%&'()*+,-./",  // 0x20
    "0123456789:;<=>?",   // 0x30
    "@ABCDEFGHIJKLMNO",   // 0x40
    "PQRSTUVWXYZ[\\]^_",  // 0x50
    "`abcdefghijklmno",   // 0x60
    "pqrstuvwxyz{|}~?",   // 0x70
    "CueaaaaceeeiiiAA",   // 0x80
    "EaAooouuyOUcLYPf",   // 0x90
    "aiounNao?--%%!<>",   // 0xA0
    "###|++++++|+++++",   // 0xB0
    "++++-++++++++=++",   // 0xC0
    "+++++++++++#####",   // 0xD0
    "aBGpSsutFOOd8fen",   // 0xE0
    "=+><||/~o..vn2# ",   // 0xF0
};

// A row written one character short would leave a 0 in its last place.
constexpr bool all_rows_full() {
    for (const auto& row : kGlyphs) {
        for (int i = 0; i < 16; ++i)
            if (row[i] == 0) return false;
    }
    for (const auto& row : kStandins) {
        for (int i = 0; i < 16; ++i)
            if (row[i] < 32 || row[i] > 126) return false;
    }
    return true;
}
static_assert(all_rows_full());

// Characters that keyboards and fonts use for the same glyph as one in the table.
struct Alias {
    char32_t ch;
    std::uint8_t byte;
};
constexpr Alias kAliases[] = {
    {U'\u03B2', 0xE1},  // GREEK SMALL LETTER BETA for the sharp s
    {U'\u03BC', 0xE6},  // GREEK SMALL LETTER MU for the micro sign
    {U'\u2126', 0xEA},  // OHM SIGN for the capital omega
};

}  // namespace

char32_t to_unicode(std::uint8_t byte) {
    return kGlyphs[byte >> 4][byte & 0x0F];
}

std::optional<std::uint8_t> from_unicode(char32_t ch) {
    if (ch < 0x20 || ch == 0x7F) return std::nullopt;
    if (ch < 0x7F) return static_cast<std::uint8_t>(ch);
    for (int byte = 1; byte < 256; ++byte) {
        if (to_unicode(static_cast<std::uint8_t>(byte)) == ch) {
            return static_cast<std::uint8_t>(byte);
        }
    }
    for (const Alias& alias : kAliases) {
        if (alias.ch == ch) return alias.byte;
    }
    return std::nullopt;
}

char ascii_standin(std::uint8_t byte) {
    return kStandins[byte >> 4][byte & 0x0F];
}

void append_utf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

}  // namespace platform::cp437
