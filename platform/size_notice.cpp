#include "platform/size_notice.h"

#include <string_view>

namespace platform {
namespace {

// Longest first; each still names the size needed.
constexpr std::string_view kNotices[] = {
    "Please make this terminal at least 80 columns by 25 rows.",
    "Make the terminal at least 80 x 25.",
    "Needs 80 x 25.",
    "80 x 25",
    "80x25",
};

// Wraps text at its blanks into lines of at most width characters; a word longer than a line
// is cut.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.size() + 1 + word.size() <= width) {
            line += ' ';
            line += word;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        for (; word.size() > width; word.remove_prefix(width)) {
            lines.emplace_back(word.substr(0, width));
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> size_notice(int cols, int rows) {
    std::size_t width = cols > 0 ? static_cast<std::size_t>(cols) : 1;
    std::size_t height = rows > 0 ? static_cast<std::size_t>(rows) : 1;
    std::vector<std::string> lines;
    for (std::string_view notice : kNotices) {
        lines = wrap(notice, width);
        if (lines.size() <= height) return lines;
    }
    lines.resize(height);  // the shortest form cut: the terminal has no room for more
    return lines;
}

}  // namespace platform
