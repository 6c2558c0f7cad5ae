/*
 * Checks the three name rules with one table each: taking the extension off, knowing the main
 * configuration, and forming the file name.
 */
#include "kescfg/config_file/config_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kescfg {
namespace {

TEST(ConfigName, WithoutCfgExtension) {
    struct Case {
        std::string_view name;
        std::string_view without;
    };
    // The near misses, "KESTRACFG" without its dot and "KESTRA.CFG " with a blank behind, must
    // come back whole. ".CFG" alone leaves an empty name.
    const Case cases[] = {
        {"KESTRA.CFG", "KESTRA"},
        {"kestra.cfg", "kestra"},
        {"Other.Cfg", "Other"},
        {"C:\\CFG\\MYKESTRA.cFG", "C:\\CFG\\MYKESTRA"},
        {"sub/dir.cfg/kestra.CFG", "sub/dir.cfg/kestra"},
        {".CFG", ""},
        {"", ""},
        {"KESTRA", "KESTRA"},
        {"CFG", "CFG"},
        {"KESTRACFG", "KESTRACFG"},
        {"KESTRA.CF", "KESTRA.CF"},
        {"KESTRA.CFGX", "KESTRA.CFGX"},
        {"KESTRA.CFG ", "KESTRA.CFG "},
        {"KESTRA.BAK", "KESTRA.BAK"},
        {"KESTRA.CFG.CFG", "KESTRA.CFG"},  // only the last one
    };
    for (const Case& c : cases) EXPECT_EQ(without_cfg_extension(c.name), c.without) << c.name;
}

TEST(ConfigName, EndsInProductWord) {
    struct Case {
        std::string_view name;
        bool main;
    };
    // "KESTRA.CFG" is not the main configuration, as the word must be the very end, so the
    // extension has to be off before the question is asked.
    const Case cases[] = {
        {"KESTRA", true}, {"kestra", true},      {"C:\\CFG\\MyKestra", true},
        {"KESTR", false}, {"KESTRA.CFG", false}, {"", false},
        {"OTHER", false}, {"KESTRAX", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ends_in_product_word(c.name), c.main) << c.name;
}

// The file name must fit the 79 characters a load or save opens: 75 of name and ".CFG".
TEST(ConfigName, FileNameIsNameAndExtensionWithinTheLimit) {
    // The longest name that fits: 75 + 4 = 79. One more N makes 80 and gives nothing.
    const std::string longest(75, 'N');
    struct Case {
        std::string name;
        std::optional<std::string> file_name;
    };
    const Case cases[] = {
        {"KESTRA", "KESTRA.CFG"},
        {"c:\\cfg\\other", "c:\\cfg\\other.CFG"},
        {"", ".CFG"},
        {longest, longest + ".CFG"},
        {longest + "N", std::nullopt},
    };
    // Comparing the optionals checks both the name formed and whether there is one.
    for (const Case& c : cases) EXPECT_EQ(config_file_name(c.name), c.file_name) << c.name;
}

}  // namespace
}  // namespace kescfg
