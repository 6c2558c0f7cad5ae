// The function keys F1 to F10 as the menus know them: by the scan code the keyboard gives for
// each, 59 to 68. An action hands one back to its menu as the pending key: the key whose action
// runs next, at once, or none to ask for a key again.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

namespace kescfg {

// F2 to F9 lie between the two named ones; function_key(n) names any of them.
enum class FunctionKey : std::uint8_t {
    kNone = 0,
    kF1 = platform::scan::kF1,
    kF10 = platform::scan::kF10,  // NEXT on every menu
};

// F<n>, n from 1 to 10.
constexpr FunctionKey function_key(int n) {
    return static_cast<FunctionKey>(platform::scan::kF1 - 1 + n);
}

// n of F<n>.
constexpr int key_number(FunctionKey key) {
    return static_cast<int>(key) - (platform::scan::kF1 - 1);
}

// The function key of an extended key's scan code; none for every other key.
constexpr FunctionKey function_key_of(std::uint8_t scan) {
    return scan >= platform::scan::kF1 && scan <= platform::scan::kF10
               ? static_cast<FunctionKey>(scan)
               : FunctionKey::kNone;
}

}  // namespace kescfg
