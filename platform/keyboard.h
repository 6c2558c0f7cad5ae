// The DOS keyboard as a stream of codes: an ordinary key is its character code (1 to 255); an
// extended key is a 0 followed by its PC scan code. Backends differ only in where the codes come
// from: the real terminal or a test's list.
#pragma once

#include <cstdint>

namespace platform {

// What read_code gives when the user has pressed Ctrl-Break (Ctrl-C).
inline constexpr int kBreakCode = -1;

// PC scan codes the programs act on.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // Shift-F1..F10 are 84..93
inline constexpr std::uint8_t kCtrlF1 = 94;   // Ctrl-F1..F10 are 94..103
inline constexpr std::uint8_t kAltF1 = 104;   // Alt-F1..F10 are 104..113
inline constexpr std::uint8_t kCtrlAt = 3;    // Ctrl-@ (Ctrl-Space on a terminal)
inline constexpr std::uint8_t kShiftTab = 15;
// A key the PC has no code for (an unknown terminal sequence): extended, with no action.
inline constexpr std::uint8_t kNone = 0;
}  // namespace scan

// One whole key press, read as its one or two codes: a character with scan 0, or an extended
// key as code 0 and its scan code.
struct KeyPress {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    bool extended() const { return code == 0; }
    bool operator==(const KeyPress&) const = default;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Waits for and gives the next code, or kBreakCode.
    virtual int read_code() = 0;
};

}  // namespace platform
