// The seven menus' data against the label grid: every key's word, and the key's name after it,
// stand in the label lines where the grid puts F<n>, and "NEXT F10" where the menu says.
#include <gtest/gtest.h>

#include <string>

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

TEST(LabelGrid, EveryMenuKeyStandsWhereTheGridPutsIt) {
    struct Case {
        const char* name;
        const Menu& menu;
        int next_column;  // read from the label lines as users see them
    };
    const Case cases[] = {
        {seen::kEquipmentMenu, equipment_menu, 65},
        {seen::kFileMenu, file_menu, 65},
        {seen::kConfigurationMenu, configuration_menu, 65},
        {seen::kTitleBlockMenu, title_block_menu, 65},
        {seen::kLibraryMenu, library_menu, 66},
        {seen::kLibraryMenuPart2, library_menu_part2, 66},
        {seen::kBillOfMaterialsMenu, bom_menu, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuLayout& layout = c.menu.layout;
        EXPECT_EQ(layout.title, c.name);
        for (const MenuKey& key : c.menu.keys) {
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
        EXPECT_EQ(at(layout.label2, c.menu.layout.next_column).substr(0, 8), "NEXT F10");
        EXPECT_EQ(layout.next_column, c.next_column);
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
