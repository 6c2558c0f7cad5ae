/*
 * Three ways to edit one parameter, which differ in the text they let through. Each passes the
 * parameter, its value row and its key to the line editor's entry functions; the two checked ones
 * add a test of the typed text.
 */
#include "kescfg/drawing/drawing_entries.h"

#include "kescfg/frame/line_editor.h"
#include "kescfg/frame/read_number.h"

namespace kescfg {

FunctionKey numeric_entry(Editor& ed, Param option, std::string_view prompt, std::int16_t low,
                          std::int16_t high, int row) {
    return enter_checked_param(ed, ed.params[option], prompt, row, key_of(option),
                               [&](std::string_view text) {
                                   // Text without a number is refused before the bounds are looked
                                   // at. With bounds 0 and 19, 19 passes and 20 does not.
                                   std::optional<std::int32_t> n = read_number(text);
                                   return n && *n >= low && *n <= high;
                               });
}

FunctionKey on_off_entry(Editor& ed, Param option, std::string_view prompt, int row) {
    return enter_checked_param(ed, ed.params[option], prompt, row, key_of(option),
                               [](std::string_view text) { return text == "ON" || text == "OFF"; });
}

FunctionKey title_entry(Editor& ed, Param field, std::string_view prompt, int row) {
    return enter_text_param(ed, ed.params[field], prompt, row, key_of(field));
}

}  // namespace kescfg
