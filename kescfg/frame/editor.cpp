/*
 * Counts menu passes up to 65535, where first_visit's test for 1 stays false.
 */
#include "kescfg/frame/editor.h"

#include <limits>

namespace kescfg {

void count_pass(Editor& ed) {
    if (ed.menu_pass < std::numeric_limits<std::uint16_t>::max()) ++ed.menu_pass;
}

}  // namespace kescfg
