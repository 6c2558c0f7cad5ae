// A bill-of-materials line of up to 140 characters as two halves of at most 70: the first 70
// characters and the rest. Plain functions on the texts.
#pragma once

#include <cstddef>
#include <string_view>

#include "kescfg/config/fixed_text.h"

namespace kescfg {

inline constexpr std::size_t kHalfLength = 70;

// The first half takes the first 70 characters of the value, the last half the rest (empty
// when the value has 70 characters or fewer).
void split_halves(std::string_view value, TextRef first, TextRef last);

// The value becomes the first half alone when the last half is empty; otherwise the first half,
// blanks up to character 70, and the last half from character 71 on.
void join_halves(std::string_view first, std::string_view last, TextRef value);

}  // namespace kescfg
