// libFuzzer target for the configuration reader: any bytes, read through text mode, must give
// values within their buffers, and those values saved and read again must come back the same.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kescfg/config/config_text.h"
#include "platform/text_mode.h"

namespace {

void load(std::string_view bytes, kescfg::ParamValues& values) {
    std::array<char, kescfg::kConfigTextLimit> text;
    platform::TextModeReader reader(text);
    reader.feed(bytes);
    kescfg::read_config_text(reader.text(), values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kescfg;
    ParamValues values;
    load({reinterpret_cast<const char*>(data), size}, values);
    for (std::size_t i = 0; i < kParamCount; ++i) {
        if (values.get(i).size() > param_table[i].longest) __builtin_trap();
    }

    std::array<char, kConfigTextMost> text;
    std::size_t n = write_config_text(values, text);
    ParamValues again;
    load(platform::to_file_bytes({text.data(), n}), again);
    for (std::size_t i = 0; i < kParamCount; ++i) {
        if (again.get(i) != values.get(i)) __builtin_trap();
    }
    return 0;
}
