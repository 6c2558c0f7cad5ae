#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "kescfg/frame/line_editor.h"
#include "kescfg/lists/library_shift.h"
#include "kescfg/lists/list_menus.h"

namespace kescfg {

namespace {

// The entry prompt of each library, "Enter the LIBRn parameter, ...": the nine differ only in the
// slot's key, which stands where the pattern has "#".
constexpr std::string_view kPromptPattern =
    "Enter the # parameter, a library name with directory and extension (.LBR)";
constexpr std::size_t kPromptSize = kPromptPattern.size() - 1 + key_name(Param::kLibr1).size();

constexpr auto kEntryPrompts = [] {
    std::array<std::array<char, kPromptSize>, kLibraryCount> prompts{};
    std::size_t mark = kPromptPattern.find('#');
    for (std::size_t i = 0; i < kLibraryCount; ++i) {
        std::string_view key = key_name(library_slots[i]);
        auto out = std::copy_n(kPromptPattern.begin(), mark, prompts[i].begin());
        out = std::copy(key.begin(), key.end(), out);
        std::copy(kPromptPattern.begin() + mark + 1, kPromptPattern.end(), out);
    }
    return prompts;
}();

// enter_libr1 to enter_libr9: the library at position n, shown on row n of both screens.
FunctionKey enter_libr(Editor& ed, int n) {
    Param p = library_slots[static_cast<std::size_t>(n - 1)];
    const auto& prompt = kEntryPrompts[static_cast<std::size_t>(n - 1)];
    return enter_param(ed, p, {prompt.data(), prompt.size()}, n);
}

template <int N>
FunctionKey enter_libr_at(Editor& ed) {
    return enter_libr(ed, N);
}

struct Position {
    int n;            // 1 to 9, or 0 when a function key ended the input
    FunctionKey key;  // that key
};

// Asks on row 24 until the first character typed is a digit from 1 to last; whatever follows
// it is ignored. Any other line is answered only by asking again.
Position read_position(Editor& ed, std::string_view prompt, char last) {
    for (;;) {
        ed.screen.print_line(kPromptRow, prompt);
        FunctionKey key = edit_line(ed, true);
        if (key != FunctionKey::kNone) return {0, key};
        char first = ed.edit_buf.empty() ? '\0' : ed.edit_buf.view()[0];
        if (first >= '1' && first <= last) return {first - '0', FunctionKey::kNone};
    }
}

// Rows 1 to 9 after a shift, each cleared to its end, as a moved value may be shorter.
void reprint_libraries(Editor& ed) {
    for (std::size_t i = 0; i < kLibraryCount; ++i) {
        ed.screen.print_line(kFirstValueRow + static_cast<int>(i), key_of(library_slots[i]),
                             ed.params.get(library_slots[i]));
    }
}

FunctionKey insert_library(Editor& ed) {
    Position at = read_position(ed, "Enter library number to insert (1-8)", '8');
    if (at.n == 0) return at.key;
    open_library_place(ed.params, at.n);
    reprint_libraries(ed);
    return enter_libr(ed, at.n);
}

FunctionKey delete_library(Editor& ed) {
    Position at = read_position(ed, "Enter library number to delete (1-9)", '9');
    if (at.n == 0) return at.key;
    remove_library(ed.params, at.n);
    reprint_libraries(ed);
    return FunctionKey::kNone;
}

// Both screens show all nine libraries, position n on row n.
constexpr auto kRows = [] {
    std::array<ValueRow, kLibraryCount> rows{};
    for (std::size_t i = 0; i < kLibraryCount; ++i)
        rows[i] = {kFirstValueRow + static_cast<int>(i), library_slots[i]};
    return rows;
}();

// Both library menus put NEXT one column right of the label grid.
constexpr MenuLayout kLayout{
    .title = "Library Menu",
    .label1 = "LIBR1 F1        LIBR3 F3        LIBR5 F5        INSERT F7                  ",
    .label2 = "LIBR2 F2        LIBR4 F4        LIBR6 F6        DELETE F8        NEXT F10  ",
    .clear_labels = true,
    .rows = kRows,
};

constexpr MenuKey kKeys[] = {
    {1, "LIBR1", enter_libr_at<1>}, {2, "LIBR2", enter_libr_at<2>}, {3, "LIBR3", enter_libr_at<3>},
    {4, "LIBR4", enter_libr_at<4>}, {5, "LIBR5", enter_libr_at<5>}, {6, "LIBR6", enter_libr_at<6>},
    {7, "INSERT", insert_library},  {8, "DELETE", delete_library},
};

constexpr MenuLayout kLayout2{
    .title = "Library Menu Part 2",
    .label1 = "LIBR7 F1        LIBR9 F3              F5        INSERT F7                  ",
    .label2 = "LIBR8 F2              F4              F6        DELETE F8        NEXT F10  ",
    .clear_labels = true,
    .rows = kRows,
};

constexpr MenuKey kKeys2[] = {
    {1, "LIBR7", enter_libr_at<7>}, {2, "LIBR8", enter_libr_at<8>}, {3, "LIBR9", enter_libr_at<9>},
    {7, "INSERT", insert_library},  {8, "DELETE", delete_library},
};

}  // namespace

constinit const Menu library_menu{.layout = kLayout, .keys = kKeys};
constinit const Menu library_menu_part2{.layout = kLayout2, .keys = kKeys2};

}  // namespace kescfg
