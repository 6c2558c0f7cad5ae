/*
 * Scans a text once from the left, past white space, one sign and the digits, and clamps the
 * result to 32 bits at the end.
 */
#include "kescfg/config/read_number.h"

#include <limits>

#include "common/ascii.h"

namespace kescfg {

std::optional<std::int32_t> read_number(std::string_view text) {
    constexpr std::int64_t kTop = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kBottom = std::numeric_limits<std::int32_t>::min();

    std::size_t i = 0;
    while (i < text.size() && ascii::is_white_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size() || !ascii::is_digit(text[i])) return std::nullopt;

    // The magnitude stops growing once it passes both ends of the range.
    std::int64_t magnitude = 0;
    for (; i < text.size() && ascii::is_digit(text[i]); ++i) {
        // "99999999999" stops growing at 9999999999, the first magnitude above kTop, so 64 bits
        // hold any count of digits; the loop still passes over the rest.
        if (magnitude <= kTop) magnitude = magnitude * 10 + (text[i] - '0');
    }
    // The magnitude of kBottom is one more than kTop, which 64 bits hold, so "-2147483648" comes
    // out exact.
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > kTop) return static_cast<std::int32_t>(kTop);
    if (value < kBottom) return static_cast<std::int32_t>(kBottom);
    return static_cast<std::int32_t>(value);
}

}  // namespace kescfg
