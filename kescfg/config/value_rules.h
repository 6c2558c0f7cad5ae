// The rules that a value obeys before the screens store it, as one table that the menus and the
// command-line modes both use, and the limits that a prompt states but no screen checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/control_codes.h"
#include "kescfg/config/param_table.h"

namespace kescfg {

enum class ValueKind {
    kText,           // any text that the parameter holds
    kNumber,         // a whole number from low to high at the start; the text after it is kept
    kSwitch,         // exactly "ON" or "OFF"
    kPlotter,        // begins with HI, HP or RO
    kPrinter,        // a directory and a driver file of printer_table
    kGraphics,       // an adapter code of graphics_table, then nothing or the colour part
    kPortAndSpeed,   // any text; the prompt asks for a port, a comma and a speed code
    kSensitivities,  // any text; the prompt asks for two sensitivities with a comma between
};

struct ValueRule {
    Param param;
    ValueKind kind;
    std::int16_t low = 0;  // the bounds of a number, both inclusive
    std::int16_t high = 0;
};

// Every parameter that is not plain text; the others are kText.
inline constexpr ValueRule value_rules[] = {
    {Param::kPrint, ValueKind::kPrinter},          {Param::kGraph, ValueKind::kGraphics},
    {Param::kPlotc, ValueKind::kPortAndSpeed},     {Param::kPanx, ValueKind::kNumber, 0, 19},
    {Param::kPany, ValueKind::kNumber, 0, 19},     {Param::kRptx, ValueKind::kNumber, -255, 255},
    {Param::kRpty, ValueKind::kNumber, -255, 255}, {Param::kXy, ValueKind::kSwitch},
    {Param::kCgrid, ValueKind::kSwitch},           {Param::kVgrid, ValueKind::kSwitch},
    {Param::kWihdr, ValueKind::kSwitch},           {Param::kPlotter, ValueKind::kPlotter},
    {Param::kMouse, ValueKind::kSensitivities},    {Param::kDiag, ValueKind::kSwitch},
};

constexpr ValueRule rule_of(Param p) {
    for (const ValueRule& rule : value_rules) {
        if (rule.param == p) return rule;
    }
    return {p, ValueKind::kText};
}

// The directory of "PRINT=", with its separator, and the colour part of "GRAPH=", with its
// comma, as the selections take them.
inline constexpr std::size_t kPrintDirectoryMost = 67;
inline constexpr std::size_t kGraphColourMost = 13;

// A value is one line of a text file: a line feed in it would start a line of its own, a Ctrl-Z
// would end the file, every load drops a CR, and a NUL ends the value.
constexpr bool value_may_hold(std::uint8_t code) {
    return code != ascii::kLineFeed && code != ascii::kCr && code != ascii::kCtrlZ && code != '\0';
}

// A text in double quotes, as the messages about values and lines show it.
std::string quoted(std::string_view text);

// Why the screens would not store the value, such as "20 is outside 0 to 19", or empty when
// they would: a code that no value may hold, more characters than the parameter holds, or what
// the rule of its kind asks. The value is quoted in the text as it stands.
std::string refusal(Param p, std::string_view value);

// What a value lacks of what its prompt asks for but no screen checks, or empty.
std::string warning(Param p, std::string_view value);

}  // namespace kescfg
