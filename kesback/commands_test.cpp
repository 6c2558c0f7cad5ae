#include "kesback/commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kesback {
namespace {

using platform::Interpreter;

TEST(Commands, DrawingNameForEachInterpreter) {
    struct Case {
        std::string name;
        std::string for_shell;
        std::optional<std::string> for_comspec;  // empty: refused
    };
    const Case cases[] = {
        {"DRAW1", "DRAW1", "DRAW1"},
        {"draw1", "draw1", "draw1"},
        {"/N", "/N", "/N"},
        {"C:\\KES\\DRAW1", "'C:\\KES\\DRAW1'", "C:\\KES\\DRAW1"},
        {"dir/sub-1/a_b.c+d,e=f@g%h:i", "dir/sub-1/a_b.c+d,e=f@g%h:i", std::nullopt},
        {"two words", "'two words'", "two words"},
        {"x; rm -rf ~", "'x; rm -rf ~'", "x; rm -rf ~"},
        {"$(touch canary)", "'$(touch canary)'", "$(touch canary)"},
        {"`touch canary`", "'`touch canary`'", "`touch canary`"},
        {"it's", "'it'\\''s'", "it's"},
        {"''", "''\\'''\\'''", "''"},
        {"say \"hi\"", "'say \"hi\"'", std::nullopt},
        {"a|b", "'a|b'", std::nullopt},
        {"a&b", "'a&b'", std::nullopt},
        {"a<b", "'a<b'", std::nullopt},
        {"a>b", "'a>b'", std::nullopt},
        {"a^b", "'a^b'", std::nullopt},
        {"%PATH%", "%PATH%", std::nullopt},
        {"tab\there", "'tab\there'", std::nullopt},
        {"line\nbreak", "'line\nbreak'", std::nullopt},
        {"del\x7f", "'del\x7f'", std::nullopt},
        {"*?[]{}~#!", "'*?[]{}~#!'", "*?[]{}~#!"},
        {"Zeichnung\xc3\xa4", "'Zeichnung\xc3\xa4'", "Zeichnung\xc3\xa4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(name_for(Interpreter::kShell, c.name), c.for_shell);
        EXPECT_EQ(name_for(Interpreter::kComspec, c.name), c.for_comspec);
    }
}

}  // namespace
}  // namespace kesback
