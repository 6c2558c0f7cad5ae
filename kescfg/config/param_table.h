// The configuration in memory: 35 parameters in file order, each a key text ending in "=" and a
// value of at most 79, 7, 8 or 140 characters. An empty value means the parameter is not set.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "kescfg/config/fixed_text.h"

namespace kescfg {

enum class Param : std::size_t {
    kPrint,
    kGraph,
    kPlotc,
    kPanx,
    kPany,
    kRptx,
    kRpty,
    kXy,
    kCgrid,
    kVgrid,
    kWihdr,
    // The eight title-block fields, keys "F1=" to "F8=" (not the function keys).
    kTitle1,
    kTitle2,
    kTitle3,
    kTitle4,
    kTitle5,
    kTitle6,
    kTitle7,
    kTitle8,
    kLibr1,
    kLibr2,
    kLibr3,
    kLibr4,
    kLibr5,
    kLibr6,
    kLibr7,
    kLibr8,
    kLibr9,
    kBom1,
    kBom2,
    kBom3,
    kPrompt,
    kPlotter,
    kMouse,
    kDiag,
};

struct ParamInfo {
    std::string_view key;
    std::size_t longest;  // characters, without the NUL
};

inline constexpr std::size_t kParamCount = 35;
inline constexpr std::size_t kLongestValue = 140;

// The parameters in file order, as the configuration file writes them.
inline constexpr std::array<ParamInfo, kParamCount> param_table{{
    {"PRINT=", 79}, {"GRAPH=", 79},  {"PLOTC=", 79},   {"PANX=", 7},   {"PANY=", 7},
    {"RPTX=", 7},   {"RPTY=", 7},    {"XY=", 7},       {"CGRID=", 7},  {"VGRID=", 7},
    {"WIHDR=", 7},  {"F1=", 79},     {"F2=", 79},      {"F3=", 79},    {"F4=", 79},
    {"F5=", 79},    {"F6=", 79},     {"F7=", 79},      {"F8=", 79},    {"LIBR1=", 79},
    {"LIBR2=", 79}, {"LIBR3=", 79},  {"LIBR4=", 79},   {"LIBR5=", 79}, {"LIBR6=", 79},
    {"LIBR7=", 79}, {"LIBR8=", 79},  {"LIBR9=", 79},   {"BOM1=", 140}, {"BOM2=", 140},
    {"BOM3=", 140}, {"PROMPT=", 79}, {"PLOTTER=", 79}, {"MOUSE=", 8},  {"DIAG=", 7},
}};

constexpr const ParamInfo& info(Param p) {
    return param_table[static_cast<std::size_t>(p)];
}
constexpr std::string_view key_of(Param p) {
    return info(p).key;
}
// The key without its "=", as the command line and messages name a parameter: "PRINT".
constexpr std::string_view key_name(const ParamInfo& p) {
    return p.key.substr(0, p.key.size() - 1);
}
constexpr std::string_view key_name(Param p) {
    return key_name(info(p));
}

// The 35 value buffers. Each is reached through a TextRef whose capacity is the parameter's
// longest value, so no writer can store more than the parameter holds.
class ParamValues {
public:
    TextRef operator[](Param p) { return at(static_cast<std::size_t>(p)); }
    std::string_view get(Param p) const { return get(static_cast<std::size_t>(p)); }
    TextRef at(std::size_t i) { return TextRef(buffers_[i].data(), param_table[i].longest); }
    std::string_view get(std::size_t i) const {
        return {buffers_[i].data(), std::char_traits<char>::length(buffers_[i].data())};
    }

private:
    std::array<std::array<char, kLongestValue + 1>, kParamCount> buffers_{};
};

}  // namespace kescfg
