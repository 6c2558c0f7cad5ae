// libFuzzer target for the configuration reader: any bytes, read through text mode, must give
// values within their buffers, and those values saved and read again must come back the same.
// Read with its report and text mode's notes, the same bytes must give the same values, and
// every finding a line of the file.
#include <algorithm>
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

    std::string_view bytes{reinterpret_cast<const char*>(data), size};
    std::array<char, kConfigTextLimit> noted_text;
    platform::TextModeNotes notes;
    platform::TextModeReader reader(noted_text, &notes);
    reader.feed(bytes);
    ParamValues reported;
    TextReport report;
    read_config_text(reader.text(), reported, &report);
    std::size_t lines = 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    for (std::size_t i = 0; i < kParamCount; ++i) {
        if (reported.get(i) != values.get(i)) __builtin_trap();
        if (report.value_line[i] > lines || (report.value_line[i] == 0 && !values.get(i).empty()))
            __builtin_trap();
    }
    for (const Finding& f : report.findings) {
        if (f.line == 0 || f.line > lines || f.text.empty()) __builtin_trap();
    }
    for (std::size_t line : notes.cr_lines) {
        if (line == 0 || line > lines) __builtin_trap();
    }
    if (notes.ctrl_z_line > lines || notes.cut_line > lines) __builtin_trap();

    std::array<char, kConfigTextMost> text;
    std::size_t n = write_config_text(values, text);
    ParamValues again;
    load(platform::to_file_bytes({text.data(), n}), again);
    for (std::size_t i = 0; i < kParamCount; ++i) {
        if (again.get(i) != values.get(i)) __builtin_trap();
    }
    return 0;
}
