/*
 * Checks what commands_for builds and which drawing names interpreter_refuses turns away, with one
 * table of cases per test. The first test keeps the name DRAW1 and varies the options; the second
 * keeps the options at C and varies the name. Words and text are compared apart, because a run
 * uses only one of them: the words when the program is started directly, the text when an
 * interpreter is set.
 */
#include "kesback/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesback {
namespace {

TEST(Commands, OptionsChooseTheCommandsTheirWordsAndTheirText) {
    struct Case {
        Options options;
        std::vector<std::vector<std::string>> words;
        std::vector<std::string> texts;
    };
    // The text of back ends in a blank even without letters, and a letter brings a blank of its
    // own, so C alone gives "back DRAW1  C" with two blanks.
    const Case cases[] = {
        {{}, {{"kespass", "DRAW1", "H"}, {"back", "DRAW1"}}, {"kespass DRAW1 H", "back DRAW1 "}},
        {{.option_c = true},
         {{"kespass", "DRAW1", "H"}, {"back", "DRAW1", "C"}},
         {"kespass DRAW1 H", "back DRAW1  C"}},
        {{.skip_kespass = true}, {{"back", "DRAW1"}}, {"back DRAW1 "}},
        {{.skip_kespass = true, .option_s = true}, {{"back", "DRAW1", "S"}}, {"back DRAW1  S"}},
        {{.skip_kespass = true, .option_c = true, .option_s = true},
         {{"back", "DRAW1", "C", "S"}},
         {"back DRAW1  C S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.texts));
        std::vector<std::vector<std::string>> words;
        std::vector<std::string> texts;
        for (const Command& command : commands_for("DRAW1", c.options)) {
            words.push_back(command.words);
            texts.push_back(command.text);
        }
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(Commands, NameIsOneWordAsTypedComspecRefusesWhatItActsOn) {
    struct Case {
        std::string name;
        bool refused;  // by a COMSPEC interpreter
    };
    const Case cases[] = {
        {"DRAW1", false},
        {"draw1", false},
        {"/N", false},
        {"C:\\KES\\DRAW1", false},
        {"dir/sub-1/a_b.c+d,e=f@g%h:i", true},
        {"two words", false},
        {" lead and trail ", false},
        {"x; rm -rf ~", false},
        {"$(touch canary)", false},
        {"`touch canary`", false},
        {"it's", false},
        {"''", false},
        {"a\\'b\\", false},
        {"say \"hi\"", true},
        {"a|b", true},
        {"a&b", true},
        {"a<b", true},
        {"a>b", true},
        {"a^b", true},
        {"%PATH%", true},
        {"tab\there", true},
        {"line\nbreak", true},
        {"del\x7f", true},
        {"*?[]{}~#!", false},
        {"Zeichnung\xc3\xa4", false},
    };
    // The commands are compared for refused names too: commands_for passes a name on unchanged,
    // and refusing it is left to its caller.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Command> commands = commands_for(c.name, {.option_c = true});
        // The lines below index both commands, so a wrong count has to end the test here.
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].words, (std::vector<std::string>{"kespass", c.name, "H"}));
        EXPECT_EQ(commands[1].words, (std::vector<std::string>{"back", c.name, "C"}));
        EXPECT_EQ(commands[0].text, "kespass " + c.name + " H");
        EXPECT_EQ(commands[1].text, "back " + c.name + "  C");
        EXPECT_EQ(interpreter_refuses(c.name), c.refused);
    }
}

}  // namespace
}  // namespace kesback
