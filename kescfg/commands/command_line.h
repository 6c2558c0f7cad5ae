// The command lines of the modes for scripts, which list, get, set or check values of a
// configuration without the screens. A mode word must come first; every other command line is
// the editor's, but for a sole argument that looks like an option and is none.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kescfg/config/param_table.h"
#include "platform/charset.h"

namespace kescfg {

inline constexpr std::string_view kUsage =
    "Usage: kescfg [NAME]\n"
    "   or: kescfg --list [NAME]\n"
    "   or: kescfg --get KEY [NAME]\n"
    "   or: kescfg --set [--force] KEY=VALUE... [NAME]\n"
    "   or: kescfg --check [NAME]\n"
    "   or: kescfg --help | --version\n";

enum class Mode { kList, kGet, kSet, kCheck };

struct Assignment {
    Param param;
    std::string_view value;  // as given, in the locale's characters
};

struct Command {
    Mode mode = Mode::kList;
    bool force = false;                    // --set writes whatever a load does not take
    Param key = Param::kPrint;             // of --get
    std::vector<Assignment> assignments;   // of --set, in the order given
    std::optional<std::string_view> name;  // the configuration name, if one is given
};

struct ParsedCommand {
    Command command;
    std::string error;         // what is wrong with the command line, or empty, for a message
    bool unknown_key = false;  // the error names a key that is none
};

// The command of a command line whose first argument is a mode word, or an error for a sole
// argument that begins with "-" and is no option; nothing for any other command line, which is
// the editor's. Keys are taken in any letter case, with or without their "=". An error shows
// the arguments as messages in the charset show what comes from outside.
std::optional<ParsedCommand> parse_command_line(std::span<const std::string_view> args,
                                                platform::Charset charset);

// The parameter whose key, without its "=", is the word in any letter case.
std::optional<Param> param_named(std::string_view word);

// The keys for a message, "PRINT GRAPH PLOTC ...", in lines of at most 79 characters.
std::string key_list();

}  // namespace kescfg
