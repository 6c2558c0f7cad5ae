/*
 * Turns the text of a configuration file into parameter values and back. Reading cuts the text
 * into lines and matches the start of each against the key table, and the first line of a key
 * gives its value. With a report it also notes what a load drops or cuts; without one the same
 * values are set silently. Writing puts out the values that are not empty, so a parameter left out
 * of the text is read back as empty.
 */
#include "kescfg/config/config_text.h"

#include <algorithm>
#include <optional>

#include "common/ascii.h"
#include "common/control_codes.h"
#include "kescfg/config/value_rules.h"

namespace kescfg {

namespace {

// The parameter whose key text begins the line, if one does. No key text is the start of
// another, since each ends in its "=", so at most one can.
std::optional<std::size_t> key_at_start(std::string_view line) {
    for (std::size_t i = 0; i < kParamCount; ++i) {
        if (line.starts_with(param_table[i].key)) return i;
    }
    return std::nullopt;
}

// Why a line that begins with no key text gives nothing; empty for a blank line.
std::string why_ignored(std::string_view line) {
    if (ascii::trimmed(line).empty()) return {};
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "line ignored: it holds no key and \"=\"";
    std::string_view name = line.substr(0, equals);
    std::string key;
    for (char c : ascii::trimmed(name)) key += ascii::to_upper(c);
    key += '=';
    // An empty name, as in "=ON", makes the key "=" and returns here, so front() and back() below
    // have a character to look at. Past them only the case of the letters can be wrong, since a
    // line that begins with an exact key never gets here.
    if (!key_at_start(key)) return "line ignored: " + quoted(ascii::trimmed(name)) + " is no key";
    if (ascii::is_blank(name.front())) return "line ignored: a blank before the key " + key;
    if (ascii::is_blank(name.back())) return "line ignored: a blank before the \"=\" of " + key;
    return "line ignored: the key " + quoted(line.substr(0, equals + 1)) + " is not in capitals";
}

}  // namespace

void read_config_text(std::string_view text, ParamValues& values, TextReport* report) {
    // The cut comes first, so a NUL past the limit is not reported, and a longer text is shortened
    // without a finding.
    text = text.substr(0, kConfigTextLimit);
    std::size_t nul = text.find('\0');
    std::string_view searched = text.substr(0, nul);
    std::array<std::size_t, kParamCount> given{};  // the line of each value found
    std::size_t line_no = 0;
    for (std::size_t start = 0; start < searched.size();) {
        // A last line without LF ends at the end of the text; start then lies past it and the loop
        // stops.
        std::size_t end = std::min(searched.find(ascii::kLineFeed, start), searched.size());
        std::string_view line = searched.substr(start, end - start);
        start = end + 1;
        ++line_no;
        std::optional<std::size_t> key = key_at_start(line);
        if (!key) {
            std::string why = report ? why_ignored(line) : std::string();
            if (!why.empty()) report->findings.push_back({line_no, why});
            continue;
        }
        const ParamInfo& param = param_table[*key];
        if (given[*key] != 0) {
            if (report) {
                report->findings.push_back(
                    {line_no, std::string(param.key) + " given again: line " +
                                  std::to_string(given[*key]) + " gives the value"});
            }
            continue;
        }
        // Marks the key even when its value is empty: after "PANX=" a later "PANX=5" is only
        // reported as given again.
        given[*key] = line_no;
        std::string_view value = line.substr(param.key.size());
        values.at(*key).assign(value);
        if (report && value.size() > param.longest) {
            report->findings.push_back({line_no, "the value of " + std::string(param.key) +
                                                     " has " + std::to_string(value.size()) +
                                                     " characters: a load keeps the first " +
                                                     std::to_string(param.longest)});
        }
    }
    for (std::size_t i = 0; i < kParamCount; ++i) {
        if (given[i] == 0) values.at(i).clear();
    }
    if (report) {
        report->value_line = given;
        if (nul != std::string_view::npos) {
            std::size_t line = 1 + static_cast<std::size_t>(std::count(
                                       searched.begin(), searched.end(), ascii::kLineFeed));
            report->findings.push_back({line, "a NUL byte: a load reads nothing from here on"});
        }
    }
}

// Nothing checks the room in out. It suffices because kConfigTextMost counts every key, longest
// value and LF, plus the Ctrl-Z, so no value may exceed its longest length.
std::size_t write_config_text(const ParamValues& values, std::span<char, kConfigTextMost> out) {
    std::size_t n = 0;
    auto put = [&](std::string_view s) {
        std::copy(s.begin(), s.end(), out.begin() + static_cast<std::ptrdiff_t>(n));
        n += s.size();
    };
    auto put_byte = [&](char c) { out[n++] = c; };
    for (std::size_t i = 0; i < kParamCount; ++i) {
        std::string_view value = values.get(i);
        if (value.empty()) continue;
        put(param_table[i].key);
        put(value);
        put_byte(ascii::kLineFeed);
    }
    put_byte(ascii::kCtrlZ);
    return n;
}

}  // namespace kescfg
