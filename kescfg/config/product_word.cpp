#include "kescfg/config/product_word.h"

namespace kescfg {

bool ends_in_product_word(std::string_view name) {
    constexpr std::string_view kWord = "KESTRA";
    if (name.size() < kWord.size()) return false;
    std::string_view tail = name.substr(name.size() - kWord.size());
    for (std::size_t i = 0; i < kWord.size(); ++i) {
        char c = tail[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kWord[i]) return false;
    }
    return true;
}

}  // namespace kescfg
