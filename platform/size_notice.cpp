/*
 * Picks the longest wording of the request for a bigger terminal that fits. size_notice lists the
 * wordings from longest to shortest, wraps each to the width and returns the first with few enough
 * lines. If none fits, the shortest is cut to the height.
 */
#include "platform/size_notice.h"

#include <string_view>

namespace platform {
namespace {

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
        // The 1 counts the blank that joins the word to the line.
        if (!line.empty() && line.size() + 1 + word.size() <= width) {
            line += ' ';
            line += word;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        // Cuts full pieces off a long word; the rest starts the next line, which later words may
        // join. At width 3, 80x25 gives 80x and 25.
        for (; word.size() > width; word.remove_prefix(width)) {
            lines.emplace_back(word.substr(0, width));
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> size_notice(int cols, int rows, bool in_tmux) {
    std::string size = std::to_string(cols) + " x " + std::to_string(rows);
    std::string please = " is " + size + ". Please make it at least 80 columns by 25 rows";
    // Longest first; each still names the size needed.
    std::vector<std::string> notices;
    if (in_tmux) {
        notices.push_back("This tmux pane" + please +
                          ". tmux's status line takes a row: turn it off with tmux set status "
                          "off, or make the window taller.");
        notices.push_back("This tmux pane" + please + ". Try tmux set status off.");
    }
    notices.push_back("This terminal" + please + ": a bigger window, or a smaller font.");
    notices.push_back("This terminal" + please + ".");
    notices.push_back(size + ": make the terminal at least 80 x 25.");
    notices.insert(notices.end(),
                   {"Make the terminal at least 80 x 25.", "Needs 80 x 25.", "80 x 25", "80x25"});

    // A size of zero or less counts as 1, because wrap would never finish cutting a word at width
    // 0.
    std::size_t width = cols > 0 ? static_cast<std::size_t>(cols) : 1;
    std::size_t height = rows > 0 ? static_cast<std::size_t>(rows) : 1;
    std::vector<std::string> lines;
    for (const std::string& notice : notices) {
        lines = wrap(notice, width);
        if (lines.size() <= height) return lines;
    }
    // At 2 x 1 the last form wraps to 80, x2 and 5, and just 80 is kept.
    lines.resize(height);  // the shortest form cut: the terminal has no room for more
    return lines;
}

}  // namespace platform
