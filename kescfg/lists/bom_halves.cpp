/*
 * Cuts a text after character 70 and puts it together again, padding a short first half only when
 * a last half follows.
 */
#include "kescfg/lists/bom_halves.h"

#include "kescfg/config/param_table.h"

namespace kescfg {

void split_halves(std::string_view value, TextRef first, TextRef last) {
    first.assign(value.substr(0, kHalfLength));
    last.assign(value.size() > kHalfLength ? value.substr(kHalfLength) : std::string_view{});
}

void join_halves(std::string_view first, std::string_view last, TextRef value) {
    char joined[kLongestValue];
    std::size_t n = 0;
    auto put = [&](char c) {
        // Characters beyond kLongestValue are dropped, which keeps n within the buffer.
        if (n < sizeof joined) joined[n++] = c;
    };
    for (char c : first) put(c);
    if (!last.empty()) {
        while (n < kHalfLength) put(' ');
        for (char c : last) put(c);
    }
    value.assign({joined, n});
}

}  // namespace kescfg
