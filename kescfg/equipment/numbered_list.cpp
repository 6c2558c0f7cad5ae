/*
 * Formats one list row in a local buffer, then prints it.
 */
#include "kescfg/equipment/numbered_list.h"

#include <charconv>

namespace kescfg {

void print_list_row(Editor& ed, int number, std::string_view text) {
    char field[2] = {' ', ' '};
    // The number must fit two characters; 7 keeps the blank after it.
    std::to_chars(field, field + 2, number);
    FixedText<79> row;
    row.assign({field, 2});
    row.append("> ");
    row.append(text);
    ed.screen.print_line(number + 2, row.view());
}

}  // namespace kescfg
