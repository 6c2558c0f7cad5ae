#include "kescfg/config/config_text.h"

#include <algorithm>
#include <optional>

namespace kescfg {

namespace {

// The value that the first line beginning with key gives, or nothing.
std::optional<std::string_view> find_value(std::string_view text, std::string_view key) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.starts_with(key)) return line.substr(key.size());
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

void read_config_text(std::string_view text, ParamValues& values) {
    text = text.substr(0, std::min(text.find('\0'), kConfigTextLimit));
    for (std::size_t i = 0; i < kParamCount; ++i) {
        values.at(i).assign(find_value(text, param_table[i].key).value_or(std::string_view{}));
    }
}

std::size_t write_config_text(const ParamValues& values, std::span<char, kConfigTextMost> out) {
    std::size_t n = 0;
    auto put = [&](std::string_view s) {
        std::copy(s.begin(), s.end(), out.begin() + static_cast<std::ptrdiff_t>(n));
        n += s.size();
    };
    for (std::size_t i = 0; i < kParamCount; ++i) {
        std::string_view value = values.get(i);
        if (value.empty()) continue;
        put(param_table[i].key);
        put(value);
        put("\n");
    }
    put("\x1a");
    return n;
}

}  // namespace kescfg
