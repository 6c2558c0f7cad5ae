#include "kesback/options.h"

namespace kesback {

Options read_options(std::span<const std::string_view> words) {
    Options o;
    for (std::string_view word : words) {
        for (char c : word) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c == 'C') o.option_c = true;
            if (c == 'N') o.skip_kespass = true;
            if (c == 'S') o.skip_kespass = o.option_s = true;
        }
    }
    return o;
}

}  // namespace kesback
