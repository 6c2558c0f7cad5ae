// The library list LIBR1 to LIBR9 and the two ways of changing its order: opening an empty place
// and removing an entry. Plain functions on the values, with no screen and no keys.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "kescfg/config/param_table.h"

namespace kescfg {

inline constexpr std::size_t kLibraryCount = 9;

// Position p (1 to 9) of the list is slot p - 1: LIBRp. The buffers never move; only texts are
// copied between them.
inline constexpr std::array<Param, kLibraryCount> library_slots{
    Param::kLibr1, Param::kLibr2, Param::kLibr3, Param::kLibr4, Param::kLibr5,
    Param::kLibr6, Param::kLibr7, Param::kLibr8, Param::kLibr9,
};

// Same length and characters, the letters a to z and A to Z compared without regard to case.
bool same_library(std::string_view a, std::string_view b);

// Moves the entries from position n (1 to 8) on one place down, dropping the last, and empties
// position n.
void open_library_place(ParamValues& values, int n);

// Removes the entry at position n (1 to 9): the entries behind it move one place up, and then,
// from the end back to n, every entry equal to the one just before it is emptied.
void remove_library(ParamValues& values, int n);

}  // namespace kescfg
