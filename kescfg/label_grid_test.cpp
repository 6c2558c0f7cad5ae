// The seven menus' data against the label grid: every key's word, and the key's name after it,
// stand in the label lines where the grid puts F<n>, and "NEXT F10" where the menu says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kescfg/drawing/drawing_menus.h"
#include "kescfg/equipment/equipment_menu.h"
#include "kescfg/files/file_menu.h"
#include "kescfg/lists/list_menus.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

// The text of a label line from a 1-based column on.
std::string_view at(std::string_view line, int col) {
    std::size_t from = static_cast<std::size_t>(col - 1);
    return from < line.size() ? line.substr(from) : std::string_view();
}

// A menu's layout and the numbers and words of its keys, whatever state the menu keeps.
struct Label {
    int number;
    std::string_view word;
};
struct Labels {
    const MenuLayout& layout;
    std::vector<Label> keys;
};
template <class State>
Labels labels_of(const MenuWith<State>& menu) {
    Labels labels{menu.layout, {}};
    for (const MenuKeyWith<State>& key : menu.keys) labels.keys.push_back({key.number, key.word});
    return labels;
}

TEST(LabelGrid, EveryMenuKeyStandsWhereTheGridPutsIt) {
    struct Case {
        const char* name;
        Labels menu;
        int next_column;  // read from the label lines as users see them
    };
    const Case cases[] = {
        {seen::kEquipmentMenu, labels_of(equipment_menu), 65},
        {seen::kFileMenu, labels_of(file_menu), 65},
        {seen::kConfigurationMenu, labels_of(configuration_menu), 65},
        {seen::kTitleBlockMenu, labels_of(title_block_menu), 65},
        {seen::kLibraryMenu, labels_of(library_menu), 66},
        {seen::kLibraryMenuPart2, labels_of(library_menu_part2), 66},
        {seen::kBillOfMaterialsMenu, labels_of(bom_menu), 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuLayout& layout = c.menu.layout;
        EXPECT_EQ(layout.title, c.name);
        for (const Label& key : c.menu.keys) {
            std::string_view line = label_row(key.number) == 21 ? layout.label1 : layout.label2;
            std::string_view label = at(line, label_column(key.number));
            // The word, but for the Configuration Menu's WIDHR, which F1 lights up as WIHDR.
            std::string_view shown = key.word == "WIHDR" ? "WIDHR" : key.word;
            EXPECT_EQ(label.substr(0, shown.size()), shown);
            // Then blanks and the key's name.
            std::string_view rest = label.substr(shown.size());
            std::size_t name_at = rest.find_first_not_of(' ');
            ASSERT_NE(name_at, 0u) << key.word;
            ASSERT_NE(name_at, std::string_view::npos) << key.word;
            std::string name = "F" + std::to_string(key.number) + " ";
            EXPECT_EQ(rest.substr(name_at, name.size()), name) << key.word;
        }
        EXPECT_EQ(at(layout.label2, c.next_column).substr(0, 8), "NEXT F10");
        EXPECT_EQ(static_cast<int>(layout.label2.find("NEXT F10")) + 1, c.next_column);
    }
}

TEST(LabelGrid, RowsAndColumnsOfTheKeys) {
    const int expected[][2] = {{21, 1},  {22, 1},  {21, 17}, {22, 17}, {21, 33},
                               {22, 33}, {21, 49}, {22, 49}, {21, 65}, {22, 65}};
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(label_row(n), expected[n - 1][0]) << "F" << n;
        EXPECT_EQ(label_column(n), expected[n - 1][1]) << "F" << n;
    }
}

}  // namespace
}  // namespace kescfg
