// Turns the key events of the Windows console into DOS keyboard codes. The event is given by its
// fields alone, so that the translation is built and tested on every system.
#pragma once

#include <cstdint>

#include "platform/pc_keys.h"

namespace platform {

// The fields of a console key event (KEY_EVENT_RECORD) that tell the key.
struct ConsoleKey {
    bool down = true;
    std::uint16_t virtual_key = 0;  // VK_...
    char16_t ch = 0;                // the UTF-16 unit the key types, or 0
    std::uint32_t state = 0;        // the control-key state: the bits of console_state
};

// The control-key state bits, as the console gives them.
namespace console_state {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
}  // namespace console_state

// The key that the event stands for, with the codes that the POSIX key decoder gives for the
// same key: kNothing for key releases and for keys that give DOS no code (Shift, Ctrl or Alt
// alone). Alt with a letter or a digit, Shift-Tab and the keys that type no character are
// extended keys; AltGr (Ctrl and Alt together) with a character types it.
DecodedKey console_key(const ConsoleKey& key);

}  // namespace platform
