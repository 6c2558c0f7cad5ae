#include "platform/console_keys.h"

#include "common/control_codes.h"
#include "platform/keyboard.h"

namespace platform {

namespace {

// The virtual-key codes that the translation looks at.
constexpr std::uint16_t kVkTab = 0x09;
constexpr std::uint16_t kVkMenu = 0x12;  // Alt
constexpr std::uint16_t kVkEscape = 0x1B;
constexpr std::uint16_t kVkTwo = '2';

// The keys that type no character, by virtual-key code.
struct VkKey {
    std::uint16_t virtual_key;
    PcKey key;
};
constexpr VkKey kVkKeys[] = {
    {0x70, PcKey::kF1},     {0x71, PcKey::kF2},     {0x72, PcKey::kF3},   {0x73, PcKey::kF4},
    {0x74, PcKey::kF5},     {0x75, PcKey::kF6},     {0x76, PcKey::kF7},   {0x77, PcKey::kF8},
    {0x78, PcKey::kF9},     {0x79, PcKey::kF10},    {0x7A, PcKey::kF11},  {0x7B, PcKey::kF12},
    {0x26, PcKey::kUp},     {0x28, PcKey::kDown},   {0x25, PcKey::kLeft}, {0x27, PcKey::kRight},
    {0x24, PcKey::kHome},   {0x23, PcKey::kEnd},    {0x21, PcKey::kPgUp}, {0x22, PcKey::kPgDn},
    {0x2D, PcKey::kInsert}, {0x2E, PcKey::kDelete},
};

DecodedKey character(int code) {
    return {DecodedKey::Kind::kChar, static_cast<std::uint8_t>(code)};
}
DecodedKey extended(std::uint8_t scan) {
    return {DecodedKey::Kind::kExtended, scan};
}

Mods held_mods(std::uint32_t state) {
    Mods held = mods::kPlain;
    if (state & console_state::kShift) held |= mods::kShift;
    if (state & (console_state::kLeftCtrl | console_state::kRightCtrl)) held |= mods::kCtrl;
    if (state & (console_state::kLeftAlt | console_state::kRightAlt)) held |= mods::kAlt;
    return held;
}

// The code of a typed UTF-16 unit. Control codes are the keys' own (Enter, Backspace, Tab,
// Ctrl and a letter); DEL, which Ctrl-Backspace types, is Backspace as on a terminal. Code page
// 437 has no character beyond the first plane: its first surrogate gives one bell and the second
// nothing.
DecodedKey typed_unit(char16_t ch) {
    if (ch == 0) return {};
    if (ch == 127) return character(ascii::kBackspace);
    if (ch < 32) return character(ch);
    if (ch >= 0xDC00 && ch <= 0xDFFF) return {};
    if (ch >= 0xD800 && ch <= 0xDBFF) return {DecodedKey::Kind::kBell, 0};
    return typed_key(ch);
}

}  // namespace

DecodedKey console_key(const ConsoleKey& key) {
    // A character made by Alt and digits on the numeric keypad comes as Alt is let go.
    if (!key.down) return key.virtual_key == kVkMenu ? typed_unit(key.ch) : DecodedKey{};
    Mods held = held_mods(key.state);
    for (const VkKey& row : kVkKeys) {
        if (row.virtual_key == key.virtual_key) return extended(pc_code(row.key, held));
    }
    // Some consoles (wine's) give Esc no character.
    if (key.virtual_key == kVkEscape) return character(ascii::kEsc);
    bool ctrl = (held & mods::kCtrl) != 0;
    if ((held & mods::kAlt) && !ctrl) {
        if (key.virtual_key >= 'A' && key.virtual_key <= 'Z') {
            return extended(alt_letter_code(key.virtual_key));
        }
        if (auto alias = digit_alias_code(key.virtual_key)) return extended(*alias);
        // Alt with any other key that types a character is a key with no action.
        return key.ch != 0 ? extended(scan::kNone) : DecodedKey{};
    }
    if (key.virtual_key == kVkTab && (held & mods::kShift) && !ctrl) {
        return extended(scan::kShiftTab);
    }
    if (ctrl && !(held & mods::kAlt) && key.virtual_key == kVkTwo && key.ch == 0) {
        return extended(scan::kCtrlAt);
    }
    return typed_unit(key.ch);
}

}  // namespace platform
