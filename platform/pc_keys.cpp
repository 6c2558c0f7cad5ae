/*
 * Turns key presses and typed characters into the codes a PC keyboard would give, by lookup in
 * constant tables or in code page 437. The digit aliases go through the same lookup as the
 * extended keys, so a changed F-key code reaches both. A decoded key can then go to first_code,
 * which splits an extended key into 0 and a scan code that the caller holds between reads; nothing
 * here keeps state.
 */
#include "platform/pc_keys.h"

#include "common/ascii.h"
#include "common/control_codes.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace platform {

namespace {

// The PC's scan code for each key alone and with Shift, Ctrl or Alt.
struct PcCodes {
    PcKey key;
    std::uint8_t plain, shift, ctrl, alt;
};
constexpr PcCodes kPcCodes[] = {
    {PcKey::kF1, 59, 84, 94, 104},      {PcKey::kF2, 60, 85, 95, 105},
    {PcKey::kF3, 61, 86, 96, 106},      {PcKey::kF4, 62, 87, 97, 107},
    {PcKey::kF5, 63, 88, 98, 108},      {PcKey::kF6, 64, 89, 99, 109},
    {PcKey::kF7, 65, 90, 100, 110},     {PcKey::kF8, 66, 91, 101, 111},
    {PcKey::kF9, 67, 92, 102, 112},     {PcKey::kF10, 68, 93, 103, 113},
    {PcKey::kF11, 133, 135, 137, 139},  {PcKey::kF12, 134, 136, 138, 140},
    {PcKey::kUp, 72, 72, 141, 152},     {PcKey::kDown, 80, 80, 145, 160},
    {PcKey::kLeft, 75, 75, 115, 155},   {PcKey::kRight, 77, 77, 116, 157},
    {PcKey::kHome, 71, 71, 119, 151},   {PcKey::kEnd, 79, 79, 117, 159},
    {PcKey::kPgUp, 73, 73, 132, 153},   {PcKey::kPgDn, 81, 81, 118, 161},
    {PcKey::kInsert, 82, 82, 146, 162}, {PcKey::kDelete, 83, 83, 147, 163},
};

struct LetterRow {
    const char* letters;
    // Code of the row's leftmost letter; the rest count up by one, so D, third in the row that
    // starts at 30, gets 32.
    std::uint8_t first_code;
};
constexpr LetterRow kAltLetterRows[] = {
    {"QWERTYUIOP", 16},
    {"ASDFGHJKL", 30},
    {"ZXCVBNM", 44},
};

// Indexed by the digit's value, so F10 comes first, for 0.
constexpr PcKey kDigitAliases[] = {PcKey::kF10, PcKey::kF1, PcKey::kF2, PcKey::kF3, PcKey::kF4,
                                   PcKey::kF5,  PcKey::kF6, PcKey::kF7, PcKey::kF8, PcKey::kF9};

}  // namespace

std::uint8_t pc_code(PcKey key, Mods held) {
    for (const PcCodes& row : kPcCodes) {
        if (row.key != key) continue;
        // Tested in order of precedence: F1 with both Ctrl and Alt returns 94, the Ctrl code.
        if (held & mods::kCtrl) return row.ctrl;
        if (held & mods::kAlt) return row.alt;
        if (held & mods::kShift) return row.shift;
        return row.plain;
    }
    return scan::kNone;
}

std::uint8_t alt_letter_code(int letter) {
    char capital = ascii::to_upper(static_cast<char>(letter));
    for (const LetterRow& row : kAltLetterRows) {
        for (int i = 0; row.letters[i] != '\0'; ++i) {
            if (row.letters[i] == capital) return static_cast<std::uint8_t>(row.first_code + i);
        }
    }
    return scan::kNone;
}

std::optional<std::uint8_t> digit_alias_code(int digit) {
    if (!ascii::is_digit(digit)) return std::nullopt;
    return pc_code(kDigitAliases[digit - '0'], mods::kPlain);
}

DecodedKey typed_key(char32_t ch) {
    auto byte = cp437::from_unicode(ch);
    // The test for no byte has to come first, since *byte may not be read when the conversion gave
    // nothing.
    if (!byte || *byte == ascii::kBackspace || *byte == ascii::kEnter || *byte == ascii::kEsc)
        return {DecodedKey::Kind::kBell, 0};
    return {DecodedKey::Kind::kChar, *byte};
}

std::optional<int> first_code(const DecodedKey& key, int& pending_scan) {
    switch (key.kind) {
        case DecodedKey::Kind::kChar:
            return key.code;
        case DecodedKey::Kind::kExtended:
            // Written for extended keys only, so a plain character leaves the caller's value as it
            // was.
            pending_scan = key.code;
            return 0;
        case DecodedKey::Kind::kBell:
        case DecodedKey::Kind::kNothing:
            break;
    }
    return std::nullopt;
}

}  // namespace platform
