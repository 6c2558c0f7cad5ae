#include "platform/command_line_quoting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(CommandLineQuoting, WordsQuotedOnlyWhereTheRulesNeedIt) {
    struct Case {
        std::wstring word;
        std::wstring quoted;
    };
    const Case cases[] = {
        {L"DRAW1", L"DRAW1"},
        {L"C:\\KES\\DRAW1", L"C:\\KES\\DRAW1"},  // backslashes before no quote stay single
        {L"a&b|c<d>e^f%g", L"a&b|c<d>e^f%g"},    // cmd's characters are no concern of the rules
        {L"", L"\"\""},
        {L"two words", L"\"two words\""},
        {L"tab\there", L"\"tab\there\""},
        {L"line\nbreak", L"\"line\nbreak\""},
        {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
        {L"\"", L"\"\\\"\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},  // a\"b: the backslash doubled, the quote escaped
        {L"C:\\KES DIR\\", L"\"C:\\KES DIR\\\\\""},  // before the closing quote, doubled
        {L"two\\\\ \\\\", L"\"two\\\\ \\\\\\\\\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.word));
        EXPECT_EQ(quoted_word(c.word), c.quoted);
    }
}

TEST(CommandLineQuoting, ProgramNameQuotedWithABlankOrEmpty) {
    EXPECT_EQ(quoted_program_name(L"C:\\windows\\system32\\cmd.exe"),
              L"C:\\windows\\system32\\cmd.exe");
    EXPECT_EQ(quoted_program_name(L"C:\\Program Files\\KES\\back.exe"),
              L"\"C:\\Program Files\\KES\\back.exe\"");
    EXPECT_EQ(quoted_program_name(L"C:\\KES\\"), L"C:\\KES\\");  // no escapes in the first word
    EXPECT_EQ(quoted_program_name(L""), L"\"\"");
    const std::vector<std::wstring> words = {L"C:\\My KES\\back", L"two words", L"C", L""};
    EXPECT_EQ(command_line_of(words), L"\"C:\\My KES\\back\" \"two words\" C \"\"");
}

}  // namespace
}  // namespace platform
