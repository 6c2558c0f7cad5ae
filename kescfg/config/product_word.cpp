/*
 * Compares the last six characters of a name with the product's word, letter case ignored.
 */
#include "kescfg/config/product_word.h"

#include "common/ascii.h"

namespace kescfg {

bool ends_in_product_word(std::string_view name) {
    constexpr std::string_view kWord = "KESTRA";
    // For "KESTR" the subtraction 5 - 6 would wrap, so the size is tested first.
    return name.size() >= kWord.size() &&
           ascii::equal_ignoring_case(name.substr(name.size() - kWord.size()), kWord);
}

}  // namespace kescfg
