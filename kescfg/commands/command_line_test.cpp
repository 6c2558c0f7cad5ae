/*
 * Feeds argument lists to parse_command_line and compares the whole outcome: nothing for the
 * editor's lines, the fields of an accepted command, or the exact error with its unknown_key flag.
 * Tables of cases drive these tests through one helper, which fixes the charset to UTF-8 so that
 * the expected messages do not depend on the locale of the machine. The last test checks the key
 * list against param_table itself, so it needs no change when a key is added.
 */
#include "kescfg/commands/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kescfg {
namespace {

// The vector ends with the call, but the views in the result point to the characters of the string
// literals in the tables, which live on.
std::optional<ParsedCommand> parse(std::vector<std::string_view> args) {
    return parse_command_line(args, platform::Charset(platform::Charset::Kind::kUtf8));
}

TEST(CommandLine, OnlyAModeWordFirstMakesACommand) {
    // The editor's; the options --help, -h and --version as the sole argument are answered
    // before the command line is parsed.
    const std::vector<std::vector<std::string_view>> editor_lines = {
        {},         {"KESTRA"}, {"other", "--list"}, {"--help", "x"}, {"-x", "y"}, {"./-x"},
        {"--help"}, {"-h"},     {"--version"},
    };
    for (const auto& args : editor_lines) {
        // The first case has no arguments, so args[0] must not be read for it.
        SCOPED_TRACE(args.empty() ? "(none)" : std::string(args[0]));
        EXPECT_FALSE(parse(args).has_value());
    }
}

TEST(CommandLine, SoleArgumentLikeAnUnknownOptionIsRefused) {
    struct Case {
        std::string_view arg;
        std::string error;
    };
    // "--force" has a meaning only after --set, so alone it is unknown, and "-H" shows that "-h"
    // is matched with its letter case. In the last two cases only the control bytes turn into
    // \xNN; the printable characters between them stay as they are.
    const Case cases[] = {
        {"-x", "unknown option '-x'"},
        {"--lst", "unknown option '--lst'"},
        {"--force", "unknown option '--force'"},
        {"-H", "unknown option '-H'"},
        {"-", "unknown option '-'"},
        {"--", "unknown option '--'"},
        {"-\x1b[2J", "unknown option '-\\x1b[2J'"},
        {"-\x1b]0;t\a", "unknown option '-\\x1b]0;t\\x07'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        std::vector<std::string_view> args = {c.arg};
        std::optional<ParsedCommand> parsed = parse(args);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->error, c.error);
        // A wrong option is no wrong key: the message is to be followed by the usage, not by the
        // keys.
        EXPECT_FALSE(parsed->unknown_key);
    }
}

TEST(CommandLine, ModesTheirKeysAndTheName) {
    struct Case {
        std::vector<std::string_view> args;
        Mode mode;
        bool force;
        std::vector<std::pair<Param, std::string_view>> assignments;  // or the key of --get
        std::optional<std::string_view> name;
    };
    // Keys match in any letter case, but values come through as typed; making them capitals is
    // left to the code that sets them. "F1=A=B" splits at its first "=", and "PROMPT=" is an
    // assignment of an empty value.
    const Case cases[] = {
        {{"--list"}, Mode::kList, false, {}, std::nullopt},
        {{"--check", "conf/OTHER"}, Mode::kCheck, false, {}, "conf/OTHER"},
        {{"--get", "print"}, Mode::kGet, false, {{Param::kPrint, ""}}, std::nullopt},
        {{"--get", "LIBR3=", "C:\\CFG\\KESTRA"},
         Mode::kGet,
         false,
         {{Param::kLibr3, ""}},
         "C:\\CFG\\KESTRA"},
        {{"--set", "panx=5", "Xy=ON"},
         Mode::kSet,
         false,
         {{Param::kPanx, "5"}, {Param::kXy, "ON"}},
         std::nullopt},
        {{"--set", "--force", "F1=A=B", "PROMPT=", "site.cfg"},
         Mode::kSet,
         true,
         {{Param::kTitle1, "A=B"}, {Param::kPrompt, ""}},
         "site.cfg"},
        // A NAME with an "=" that cannot be taken for a key.
        {{"--set", "BOM1=x", "./A=1"}, Mode::kSet, false, {{Param::kBom1, "x"}}, "./A=1"},
    };
    for (const Case& c : cases) {
        // With one argument 1 % 1 is 0, so the trace shows it twice instead of reading past the
        // end.
        SCOPED_TRACE(std::string(c.args[0]) + " " + std::string(c.args[1 % c.args.size()]));
        std::optional<ParsedCommand> parsed = parse(c.args);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->error, "");
        const Command& command = parsed->command;
        EXPECT_EQ(command.mode, c.mode);
        EXPECT_EQ(command.force, c.force);
        EXPECT_EQ(command.name, c.name);
        if (c.mode == Mode::kGet) {
            // The case's key stands in its first pair; the empty string beside it is not compared.
            EXPECT_EQ(command.key, c.assignments[0].first);
        } else {
            std::vector<std::pair<Param, std::string_view>> got;
            for (const Assignment& a : command.assignments) got.emplace_back(a.param, a.value);
            EXPECT_EQ(got, c.assignments);
        }
    }
}

TEST(CommandLine, ErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
        bool unknown_key;
    };
    // One good assignment does not save a line: "libr0=x" fails after "PANX=1". "--set NAME" is
    // taken as a NAME first and refused for its lack of assignments. In the last case the bytes
    // before the "=" are no letters or digits, so the argument counts as a misplaced NAME and not
    // as an unknown key.
    const Case cases[] = {
        {{"--get"}, "--get takes a KEY, then one NAME at most", false},
        {{"--get", "PANX", "A", "B"}, "--get takes a KEY, then one NAME at most", false},
        {{"--get", "PANZ"}, "\"PANZ\" is no key", true},
        {{"--list", "A", "B"}, "--list takes one NAME at most", false},
        {{"--check", ""}, "the NAME is empty", false},
        {{"--set"}, "--set needs at least one KEY=VALUE", false},
        {{"--set", "--force"}, "--set needs at least one KEY=VALUE", false},
        {{"--set", "NAME"}, "--set needs at least one KEY=VALUE", false},
        {{"--set", "PANZ=1"}, "\"PANZ\" is no key", true},
        {{"--set", "PANX=1", "libr0=x"}, "\"libr0\" is no key", true},
        {{"--set", "PANX=1", "A", "PANY=2"},
         "\"A\" is no KEY=VALUE, and only the last argument may be the NAME",
         false},
        {{"--set", "PANX=1", "--force"}, "--force must come right after --set", false},
        // Control bytes of the arguments as \xNN.
        {{"--get", "AB\x1b[31m"}, "\"AB\\x1b[31m\" is no key", true},
        {{"--set", "\xc2\x9b=1", "N"},
         "\"\\xc2\\x9b=1\" is no KEY=VALUE, and only the last argument may be the NAME",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::optional<ParsedCommand> parsed = parse(c.args);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->error, c.error);
        EXPECT_EQ(parsed->unknown_key, c.unknown_key);
    }
}

TEST(CommandLine, KeyListHoldsEveryKeyInShortLines) {
    std::string list = key_list();
    std::size_t start = 0;
    std::string words;
    while (start <= list.size()) {
        // On the last line find gives npos, which min turns into the size; start then becomes size
        // + 1 and ends the loop.
        std::size_t end = std::min(list.find('\n', start), list.size());
        EXPECT_LE(end - start, 79u);
        // The lines are joined with blanks, so the comparison below does not depend on where they
        // break.
        words += (words.empty() ? "" : " ") + list.substr(start, end - start);
        start = end + 1;
    }
    std::string expected;
    // Cuts the "=" from the end of the table's key directly, so that the expected text does not
    // rest on key_name, which key_list uses.
    for (const ParamInfo& p : param_table)
        expected += (expected.empty() ? "" : " ") + std::string(p.key.substr(0, p.key.size() - 1));
    EXPECT_EQ(words, expected);
}

}  // namespace
}  // namespace kescfg
