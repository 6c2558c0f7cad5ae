// The manual's tables of the printers and the graphics adapters against the program's own: the
// same rows, in the same order, with the same driver files and codes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "kescfg/config/equipment_tables.h"
#include "tests/support/read_file.h"

namespace {

using Row = std::tuple<int, std::string, std::string>;  // number, name, driver file or code

// A line of the page as it is shown: the escapes of a minus and of a backslash undone.
std::string shown(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '-' || line[i + 1] == 'e')) {
            out += line[++i] == '-' ? '-' : '\\';
        } else {
            out += line[i];
        }
    }
    return out;
}

// The rows under the heading line of a table, up to the end of its block: each the number, the
// name and the last word.
std::vector<Row> manual_rows(const std::string& page, std::string_view heading) {
    std::vector<Row> rows;
    std::istringstream lines(page);
    std::string line;
    while (std::getline(lines, line) && !line.starts_with(heading)) {
    }
    while (std::getline(lines, line) && !line.starts_with(".")) {
        std::string text = shown(line);
        std::size_t number_end = text.find_first_not_of(" 0123456789");
        std::size_t last = text.find_last_of(' ');
        if (number_end == std::string::npos || last == std::string::npos || last < number_end) {
            rows.emplace_back(0, text, "");
            continue;
        }
        std::string name = text.substr(number_end, last - number_end);
        name.erase(name.find_last_not_of(' ') + 1);
        rows.emplace_back(std::stoi(text.substr(0, number_end)), name, text.substr(last + 1));
    }
    return rows;
}

TEST(ManualTables, ArePrintersAndAdaptersOfTheProgram) {
    const std::string page = support::read_file(KESCFG_MANUAL);
    ASSERT_FALSE(page.empty());

    std::vector<Row> printers;
    for (const kescfg::Printer& p : kescfg::printer_table) {
        printers.emplace_back(static_cast<int>(printers.size()) + 1, std::string(p.name),
                              std::string(p.driver));
    }
    EXPECT_EQ(manual_rows(page, "No.  Printer "), printers);

    std::vector<Row> adapters;
    for (const kescfg::Adapter& a : kescfg::graphics_table) {
        adapters.emplace_back(static_cast<int>(adapters.size()) + 1, std::string(a.description),
                              std::string(a.code));
    }
    EXPECT_EQ(manual_rows(page, "No.  Adapter "), adapters);
}

}  // namespace
