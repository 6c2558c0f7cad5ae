/*
 * Tests and forms configuration names by their endings.
 */
#include "kescfg/config_file/config_name.h"

#include "common/ascii.h"

namespace kescfg {

namespace {

// True when the name ends in the word, letter case ignored.
bool ends_in(std::string_view name, std::string_view word) {
    // The size test keeps a short name from wrapping the subtraction, which would make substr
    // throw.
    return name.size() >= word.size() &&
           ascii::equal_ignoring_case(name.substr(name.size() - word.size()), word);
}

}  // namespace

bool ends_in_product_word(std::string_view name) {
    return ends_in(name, kDefaultName);
}

std::string_view without_cfg_extension(std::string_view name) {
    // Takes off one extension at most, and the result points into the caller's text.
    return ends_in(name, kExtension) ? name.substr(0, name.size() - kExtension.size()) : name;
}

std::optional<std::string> config_file_name(std::string_view name) {
    // A name of 75 characters makes 79 and passes; 76 make 80. An extension already in the name is
    // not taken off here.
    if (name.size() + kExtension.size() > kFileNameMost) return std::nullopt;
    std::string file_name(name);
    file_name += kExtension;
    return file_name;
}

}  // namespace kescfg
