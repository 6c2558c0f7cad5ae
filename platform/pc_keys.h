// What the PC keyboard gives for a key press: a character, or an extended key with its scan
// code, which depends on the key and on Shift, Ctrl and Alt. Shared by the decoders of terminal
// input and of console key events.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct DecodedKey {
    enum class Kind {
        kChar,      // an ordinary key: code is its character (1 to 255)
        kExtended,  // an extended key: code is its PC scan code (kNone for keys with no action)
        kBell,      // input that no key stands for (a character code page 437 lacks)
        kNothing,   // no key: no input came in time, or it was no key press
    };
    Kind kind = Kind::kNothing;
    std::uint8_t code = 0;
    bool operator==(const DecodedKey&) const = default;
};

// The extended keys, named as on the PC keyboard.
enum class PcKey {
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kPgUp,
    kPgDn,
    kInsert,
    kDelete
};

// The modifiers as bits, the way xterm counts them: its modifier parameter is 1 + these bits
// (2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt, 8 all three).
using Mods = unsigned;
namespace mods {
inline constexpr Mods kPlain = 0;
inline constexpr Mods kShift = 1;
inline constexpr Mods kAlt = 2;
inline constexpr Mods kCtrl = 4;
}  // namespace mods

// The PC's scan code for the key with the modifiers. The PC has one code per key and modifier;
// when several are held, Ctrl wins over Alt and Alt over Shift.
std::uint8_t pc_code(PcKey key, Mods held);

// The PC's code for Alt and a letter (a to z or A to Z), which follows the rows of the keyboard.
std::uint8_t alt_letter_code(int letter);

// Alt and a digit stand for an F-key, as in Midnight Commander, for terminals that keep F1 or
// F10 for themselves: 1 to 9 are F1 to F9 and 0 is F10. Nothing for any other character.
std::optional<std::uint8_t> digit_alias_code(int digit);

// A typed character: its code page 437 byte, or a bell when code page 437 lacks it. A picture
// whose byte is an editing key (Backspace, Enter, Esc) would act as that key when typed or
// pasted; it is refused like a character the PC lacks.
DecodedKey typed_key(char32_t ch);

// The first code that a keyboard gives for a key: its character, or 0 with its scan code kept
// in pending_scan for the next read; nothing for a key that gives no code (the bell, nothing).
std::optional<int> first_code(const DecodedKey& key, int& pending_scan);

}  // namespace platform
