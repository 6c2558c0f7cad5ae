/*
 * Judges a value for a parameter and answers in text, where an empty string means no objection.
 * refusal() tests the forbidden codes first, then the length, then the rule that rule_of() finds,
 * with a helper each for numbers, printers and adapters. warning() looks at the two kinds whose
 * form refusal() leaves unchecked, so a caller that wants both answers calls both.
 */
#include "kescfg/config/value_rules.h"

#include <algorithm>

#include "common/ascii.h"
#include "kescfg/config/equipment_tables.h"
#include "kescfg/config/read_number.h"

namespace kescfg {

namespace {

// The number as written at the start of a text: its sign and digits, after the white space.
std::string_view written_number(std::string_view text) {
    // A text of white space alone gives npos, which min turns into the text's size, so that substr
    // gets a valid start and the result is empty.
    std::size_t start = std::min(text.find_first_not_of(ascii::kWhiteSpace), text.size());
    std::size_t end = start;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    while (end < text.size() && ascii::is_digit(text[end])) ++end;
    return text.substr(start, end - start);
}

std::string number_refusal(std::string_view value, const ValueRule& rule) {
    std::optional<std::int32_t> n = read_number(value);
    if (!n) return quoted(value) + " is not a number";
    if (*n >= rule.low && *n <= rule.high) return {};
    // Shows the number as typed: " +20XY" for "PANX=" gives "+20 is outside 0 to 19", with the
    // sign but without the blank and the letters.
    return std::string(written_number(value)) + " is outside " + std::to_string(rule.low) + " to " +
           std::to_string(rule.high);
}

// The printer's driver file at the end of the value, after nothing or a separator.
std::string printer_refusal(std::string_view value) {
    for (const Printer& printer : printer_table) {
        if (!value.ends_with(printer.driver)) continue;
        std::string_view dir = value.substr(0, value.size() - printer.driver.size());
        // A driver name must be the whole file name. In "XPD04.DRV" the part before the driver is
        // "X", which ends in no separator, so the search goes on and falls through to the last
        // message.
        if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') continue;
        // The separator counts: "C:\DRV\" takes 7 of the 67 characters.
        if (dir.size() <= kPrintDirectoryMost) return {};
        return "its directory has " + std::to_string(dir.size()) + " characters, more than " +
               std::to_string(kPrintDirectoryMost);
    }
    return quoted(value) + " does not end in a printer driver file, PD01.DRV to PD17.DRV";
}

std::string graphics_refusal(std::string_view value) {
    std::size_t comma = value.find(',');
    // Without a comma the position is npos, and substr takes the whole value as the code.
    std::string_view code = value.substr(0, comma);
    bool known = std::any_of(std::begin(graphics_table), std::end(graphics_table),
                             [&](const Adapter& a) { return a.code == code; });
    if (!known) {
        std::string codes;
        for (const Adapter& a : graphics_table)
            codes += (codes.empty() ? "" : " ") + std::string(a.code);
        return quoted(code) + " is no adapter code: " + codes;
    }
    // The colour part keeps its comma, so "EGA,123456789012" has a part of 13 characters, which
    // just fits.
    std::string_view colour = comma == std::string_view::npos ? "" : value.substr(comma);
    if (colour.size() <= kGraphColourMost) return {};
    return "its colour part " + quoted(colour) + " has " + std::to_string(colour.size()) +
           " characters, more than " + std::to_string(kGraphColourMost);
}

// Digits alone, making a number from low to high.
bool whole_number_in(std::string_view text, int low, int high) {
    // Two digits are enough for 10, the highest bound asked for, and keep stoi from throwing on an
    // empty, signed or overlong text. "007" is turned down for its length although it makes 7.
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), ascii::is_digit))
        return false;
    int n = std::stoi(std::string(text));
    return n >= low && n <= high;
}

// Two numbers with one comma between them, each within its bounds.
bool number_pair(std::string_view value, int low1, int high1, int low2, int high2) {
    std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) return false;
    // A second comma falls into the second part, where it is no digit, so "1,5," fails.
    return whole_number_in(value.substr(0, comma), low1, high1) &&
           whole_number_in(value.substr(comma + 1), low2, high2);
}

}  // namespace

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string refusal(Param p, std::string_view value) {
    for (char c : value) {
        // A char may be signed; the cast makes the codes above 127 compare as 128 to 255 and not
        // as negative numbers.
        auto code = static_cast<std::uint8_t>(c);
        if (value_may_hold(code)) continue;
        switch (code) {
            case 10:
                return "it holds a line feed (code 10), which would start a line of its own";
            case 13:
                return "it holds a carriage return (code 13), which every load drops";
            case 26:
                return "it holds a Ctrl-Z (code 26), which would end the file";
            // Only NUL gets here, as value_may_hold turns down four codes and the other three have
            // their cases. A code added there needs a case here, or it is reported as a NUL.
            default:
                return "it holds a NUL (code 0)";
        }
    }
    // The length goes before the rule, so "12345678" for "PANX=" is told as 8 characters, more
    // than 7, and not as a number out of bounds.
    std::size_t longest = info(p).longest;
    if (value.size() > longest) {
        return "it has " + std::to_string(value.size()) + " characters, more than " +
               std::to_string(longest);
    }
    const ValueRule rule = rule_of(p);
    switch (rule.kind) {
        case ValueKind::kNumber:
            return number_refusal(value, rule);
        case ValueKind::kSwitch:
            if (value == "ON" || value == "OFF") return {};
            return quoted(value) + " is neither ON nor OFF";
        case ValueKind::kPlotter: {
            // A value shorter than two characters gives what there is, so "" and "H" are refused
            // without an exception.
            std::string_view type = value.substr(0, 2);
            if (type == "HI" || type == "HP" || type == "RO") return {};
            return quoted(value) + " does not begin with HI, HP or RO";
        }
        case ValueKind::kPrinter:
            return printer_refusal(value);
        case ValueKind::kGraphics:
            return graphics_refusal(value);
        // "10,10,10" for "MOUSE=" fills its 8 characters and passes here; warning() is what
        // objects to it.
        case ValueKind::kText:
        case ValueKind::kPortAndSpeed:
        case ValueKind::kSensitivities:
            return {};
    }
    return {};
}

// Repeats none of the checks of refusal(): 99 for "PANX=" gives an empty text here, so an empty
// warning does not mean that the value is accepted.
std::string warning(Param p, std::string_view value) {
    switch (rule_of(p).kind) {
        case ValueKind::kPortAndSpeed:
            if (number_pair(value, 1, 2, 0, 7)) return {};
            return quoted(value) + " is not a port 1 or 2, a comma and a speed code 0 to 7";
        case ValueKind::kSensitivities:
            if (number_pair(value, 1, 10, 1, 10)) return {};
            return quoted(value) + " is not two sensitivities 1 to 10 with a comma between";
        default:
            return {};
    }
}

}  // namespace kescfg
