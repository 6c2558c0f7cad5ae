#include "kescfg/lists/library_shift.h"

#include "common/ascii.h"

namespace kescfg {

namespace {

TextRef slot(ParamValues& values, int p) {
    return values[library_slots[static_cast<std::size_t>(p - 1)]];
}

}  // namespace

bool same_library(std::string_view a, std::string_view b) {
    return ascii::equal_ignoring_case(a, b);
}

void open_library_place(ParamValues& values, int n) {
    for (int p = 8; p >= n; --p) slot(values, p + 1).assign(slot(values, p).view());
    slot(values, n).clear();
}

void remove_library(ParamValues& values, int n) {
    constexpr int kLast = static_cast<int>(kLibraryCount);
    if (n == kLast) {
        slot(values, kLast).clear();
        return;
    }
    for (int p = n; p < kLast; ++p) slot(values, p).assign(slot(values, p + 1).view());
    // Going from the end back, each step empties only the later entry of its pair, so every
    // comparison sees the values as the move left them.
    for (int p = kLast - 1; p >= n; --p) {
        if (same_library(slot(values, p).view(), slot(values, p + 1).view())) {
            slot(values, p + 1).clear();
        }
    }
}

}  // namespace kescfg
