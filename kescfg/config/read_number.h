// Reading a whole number from the start of a typed text, as the number entries and the list
// selections do: white space skipped, an optional sign, one or more decimal digits, the rest
// ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kescfg {

// The number at the start of text, or nothing when no digit follows the white space and the
// sign. Any count of digits is read: a number beyond the 32-bit range reads as the nearest end of
// that range, so that it compares with any 16-bit bound as the whole number does.
std::optional<std::int32_t> read_number(std::string_view text);

}  // namespace kescfg
