/*
 * Sorts a command line into one of three results: nothing, which leaves it to the editor, a
 * command with an empty error, or an error whose command is not to be used. The first argument
 * decides the mode, the arguments after it are read by that mode's rules, and checks that hold for
 * all modes come last. Names and values are views into the arguments, so the characters of these
 * must outlive the result.
 */
#include "kescfg/commands/command_line.h"

#include <algorithm>

#include "common/ascii.h"
#include "kescfg/config/value_rules.h"
#include "platform/info_options.h"
#include "platform/locale_text.h"

namespace kescfg {

namespace {

struct ModeWord {
    std::string_view word;
    Mode mode;
};

constexpr ModeWord kModeWords[] = {
    {"--list", Mode::kList},
    {"--get", Mode::kGet},
    {"--set", Mode::kSet},
    {"--check", Mode::kCheck},
};

// A word that looks like a key: letters and digits only. Before an "=" it makes an argument an
// assignment, whose key must then be one; a NAME that looks so needs a path, such as ./X=1.
bool looks_like_key(std::string_view word) {
    // all_of is true for an empty range, so without the first test "=x" would be reported as an
    // unknown key instead of being taken for a NAME.
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || ascii::is_digit(c);
    });
}

ParsedCommand failed(std::string error, bool unknown_key = false) {
    return {{}, std::move(error), unknown_key};
}

// The flag makes refuse_command_line print the list of keys in place of the usage.
ParsedCommand unknown(std::string_view word, platform::Charset charset) {
    return failed(quoted(platform::escape_controls(word, charset)) + " is no key", true);
}

// The arguments of --set: assignments, then at most one NAME.
ParsedCommand parse_set(std::span<const std::string_view> args, platform::Charset charset) {
    ParsedCommand parsed;
    parsed.command.mode = Mode::kSet;
    if (!args.empty() && args.front() == "--force") {
        parsed.command.force = true;
        args = args.subspan(1);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Without this test a --force at the end would be taken for the NAME.
        if (arg == "--force") return failed("--force must come right after --set");
        // The first "=" splits, so "F1=A=B" gives the value "A=B" and "PROMPT=" an empty one. A
        // key given twice is kept twice, in order.
        std::size_t equals = arg.find('=');
        std::string_view before = arg.substr(0, equals);
        if (equals != std::string_view::npos) {
            if (std::optional<Param> p = param_named(before)) {
                parsed.command.assignments.push_back({*p, arg.substr(equals + 1)});
                continue;
            }
            if (looks_like_key(before)) return unknown(before, charset);
        }
        // What is left can only be the NAME. In "PANX=1 A PANY=2" the A is at i = 1 of 3
        // arguments, so it fails here.
        if (i + 1 != args.size()) {
            return failed(quoted(platform::escape_controls(arg, charset)) +
                          " is no KEY=VALUE, and only the last argument may be the NAME");
        }
        parsed.command.name = arg;
    }
    // A NAME alone gets through the loop and is refused here.
    if (parsed.command.assignments.empty()) return failed("--set needs at least one KEY=VALUE");
    return parsed;
}

// Returns nothing only when the first argument is no mode word. A mode word with wrong arguments
// gives an error, so that such a line does not open the editor.
std::optional<ParsedCommand> parse_mode(std::span<const std::string_view> args,
                                        platform::Charset charset) {
    if (args.empty()) return std::nullopt;
    // The match is exact, letter case included, unlike that of the keys.
    const ModeWord* mode = std::find_if(std::begin(kModeWords), std::end(kModeWords),
                                        [&](const ModeWord& m) { return m.word == args[0]; });
    if (mode == std::end(kModeWords)) return std::nullopt;
    std::span<const std::string_view> rest = args.subspan(1);
    std::string word(mode->word);
    switch (mode->mode) {
        case Mode::kSet:
            return parse_set(rest, charset);
        case Mode::kGet: {
            if (rest.empty() || rest.size() > 2)
                return failed(word + " takes a KEY, then one NAME at most");
            std::optional<Param> key = param_named(rest[0]);
            if (!key) return unknown(rest[0], charset);
            ParsedCommand parsed;
            parsed.command.mode = Mode::kGet;
            parsed.command.key = *key;
            if (rest.size() == 2) parsed.command.name = rest[1];
            return parsed;
        }
        case Mode::kList:
        case Mode::kCheck: {
            if (rest.size() > 1) return failed(word + " takes one NAME at most");
            ParsedCommand parsed;
            parsed.command.mode = mode->mode;
            if (rest.size() == 1) parsed.command.name = rest[0];
            return parsed;
        }
    }
    return std::nullopt;
}

}  // namespace

// The index in param_table is cast to the Param, so the table and the enum must keep the same
// order. One "=" at the end is dropped, which lets --get take "LIBR3=" as well as "LIBR3".
std::optional<Param> param_named(std::string_view word) {
    if (word.ends_with('=')) word.remove_suffix(1);
    for (std::size_t i = 0; i < kParamCount; ++i) {
        if (ascii::equal_ignoring_case(key_name(param_table[i]), word))
            return static_cast<Param>(i);
    }
    return std::nullopt;
}

std::string key_list() {
    constexpr std::size_t kLineMost = 79;
    std::string keys;
    std::size_t line_start = 0;
    for (const ParamInfo& p : param_table) {
        std::string_view word = key_name(p);
        if (!keys.empty()) {
            // The 1 is the blank before the word. After 74 characters a word of 4 still fits, as
            // 74 + 1 + 4 = 79, and a word of 5 starts a new line.
            bool full = keys.size() - line_start + 1 + word.size() > kLineMost;
            keys += full ? '\n' : ' ';
            // Taken after the line break is appended, so that the break does not count towards the
            // new line.
            if (full) line_start = keys.size();
        }
        keys += word;
    }
    return keys;
}

std::optional<ParsedCommand> parse_command_line(std::span<const std::string_view> args,
                                                platform::Charset charset) {
    std::optional<ParsedCommand> parsed = parse_mode(args, charset);
    // Refused here, before the editor could take it for a name and open on its file.
    if (!parsed && args.size() == 1 && platform::is_option_word(args[0]) &&
        !platform::is_info_option(args[0]))
        return failed(platform::unknown_option(args[0], charset));
    // An empty NAME differs from none: run_mode puts the default name only where none was given.
    if (parsed && parsed->error.empty() && parsed->command.name && parsed->command.name->empty())
        return failed("the NAME is empty");
    return parsed;
}

}  // namespace kescfg
