/*
 * Tests every character of every word, so order, repeats and other characters do not matter: "/sc"
 * sets all three flags, as S also skips kespass.
 */
#include "kesback/options.h"

#include "common/ascii.h"

namespace kesback {

Options read_options(std::span<const std::string_view> words) {
    Options o;
    for (std::string_view word : words) {
        for (char c : word) {
            char letter = ascii::to_upper(c);
            if (letter == 'C') o.option_c = true;
            if (letter == 'N') o.skip_kespass = true;
            if (letter == 'S') o.skip_kespass = o.option_s = true;
        }
    }
    return o;
}

}  // namespace kesback
