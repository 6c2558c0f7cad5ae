/*
 * Runs refusal() and warning() over tables of a parameter, a value and the expected answer. The
 * first test compares whole messages, so it fixes both which check answers first and how it words
 * the answer. The second mostly asks only whether there is a warning, and compares the wording
 * once at its end.
 */
#include "kescfg/config/value_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace kescfg {
namespace {

TEST(ValueRules, AcceptAndRefuseWithTheRuleBroken) {
    const std::string dir66 = "C:\\" + std::string(62, 'D') + "\\";  // 66 with its backslash
    // 3 + 63 + 1 = 67 characters, the most that a printer directory may have.
    const std::string dir67 = "C:\\" + std::string(63, 'D') + "\\";
    struct Case {
        Param param;
        std::string value;
        std::string refusal;  // empty: accepted
    };
    // Many rows stand in pairs on the two sides of a limit, such as 19 and 20 for a pan value or
    // 140 and 141 characters for "BOM1=". The long printer paths stay within the 79 characters of
    // "PRINT=", so that the directory or the driver name decides and not the length: dir67 with
    // "DPD01.DRV" has 76, and dir66 with "X\" makes a directory of 68.
    const Case cases[] = {
        {Param::kPanx, "0", ""},
        {Param::kPanx, "19", ""},
        {Param::kPany, "20", "20 is outside 0 to 19"},
        {Param::kPanx, "-1", "-1 is outside 0 to 19"},
        {Param::kPanx, " +05XY", ""},  // stored as typed, as the menu does
        {Param::kRptx, "-255", ""},
        {Param::kRpty, "256", "256 is outside -255 to 255"},
        {Param::kRptx, "65536", "65536 is outside -255 to 255"},
        {Param::kPanx, "", "\"\" is not a number"},
        {Param::kPanx, "-", "\"-\" is not a number"},
        {Param::kPanx, "12345678", "it has 8 characters, more than 7"},
        {Param::kXy, "ON", ""},
        {Param::kDiag, "OFF", ""},
        {Param::kCgrid, "on", "\"on\" is neither ON nor OFF"},
        {Param::kWihdr, "ON ", "\"ON \" is neither ON nor OFF"},
        {Param::kPlotter, "HPGL", ""},
        {Param::kPlotter, "RO", ""},
        {Param::kPlotter, "H1", "\"H1\" does not begin with HI, HP or RO"},
        {Param::kPlotter, "", "\"\" does not begin with HI, HP or RO"},
        {Param::kPrint, "PD10.DRV", ""},
        {Param::kPrint, "C:\\KESTRA\\DRV\\PD04.DRV", ""},
        {Param::kPrint, "/srv/drv/PD17.DRV", ""},
        {Param::kPrint, dir67 + "PD01.DRV", ""},
        {Param::kPrint, dir67 + "DPD01.DRV",
         "\"" + dir67 + "DPD01.DRV\" does not end in a printer driver file, PD01.DRV to PD17.DRV"},
        {Param::kPrint, dir66 + "X\\PD01.DRV", "its directory has 68 characters, more than 67"},
        {Param::kPrint, "C:\\DRV\\PD18.DRV",
         "\"C:\\DRV\\PD18.DRV\" does not end in a printer driver file, PD01.DRV to PD17.DRV"},
        {Param::kPrint, "XPD04.DRV",
         "\"XPD04.DRV\" does not end in a printer driver file, PD01.DRV to PD17.DRV"},
        {Param::kGraph, "VGA", ""},
        {Param::kGraph, "AT&T,7,1", ""},
        {Param::kGraph, "EGA,123456789012", ""},  // a colour part of 13 with its comma
        {Param::kGraph, "EGA,1234567890123",
         "its colour part \",1234567890123\" has 14 characters, more than 13"},
        {Param::kGraph, "XGA,7",
         "\"XGA\" is no adapter code: AT&T G1 G2 HERC VEC CGA 64KEGA EGA MCGA VGA NECEGA P1 "
         "SIGMA TECMAR 3100 WYSE"},
        {Param::kMouse, "10,10,10", ""},  // 8: the prompt's numbers are not checked
        {Param::kMouse, "10,10,100", "it has 9 characters, more than 8"},
        {Param::kPlotc, "3,9", ""},
        {Param::kBom1, std::string(140, 'B'), ""},
        {Param::kBom1, std::string(141, 'B'), "it has 141 characters, more than 140"},
        {Param::kTitle1, std::string(79, 'F'), ""},
        {Param::kLibr1, "A\nB",
         "it holds a line feed (code 10), which would start a line of its own"},
        {Param::kTitle8, "A\rB", "it holds a carriage return (code 13), which every load drops"},
        {Param::kPrompt, "A\x1a", "it holds a Ctrl-Z (code 26), which would end the file"},
        {Param::kTitle2, "\x01\x08\x1b\x7f\xff", ""},  // every other code may stand in a value
    };
    for (const Case& c : cases) {
        // The key and the value together name the failing row, as in "PANX=19".
        SCOPED_TRACE(std::string(key_of(c.param)) + c.value);
        // An accepted value must give an empty text, so a row fails as well when a message appears
        // where none belongs.
        EXPECT_EQ(refusal(c.param, c.value), c.refusal);
    }
}

TEST(ValueRules, WarnOfWhatOnlyThePromptAsksFor) {
    struct Case {
        Param param;
        std::string value;
        bool warned;
    };
    // The pairs cover both bounds of each number and then the form: a missing second number, a
    // second comma, and in "5, 5" a blank, which is no digit. "99" is out of range for "PANX=",
    // yet warning() has nothing to say about a number.
    const Case cases[] = {
        {Param::kPlotc, "1,0", false},  {Param::kPlotc, "2,7", false},
        {Param::kPlotc, "3,5", true},   {Param::kPlotc, "1,8", true},
        {Param::kPlotc, "1", true},     {Param::kPlotc, "1,5,", true},
        {Param::kMouse, "1,10", false}, {Param::kMouse, "10,10", false},
        {Param::kMouse, "0,5", true},   {Param::kMouse, "5, 5", true},
        {Param::kPanx, "99", false},  // refused, not warned of
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(key_of(c.param)) + c.value);
        // Any text at all counts as a warning here, whatever its words.
        EXPECT_EQ(!warning(c.param, c.value).empty(), c.warned);
    }
    // Both numbers are out of bounds, yet there is one message, which quotes the whole value and
    // does not say which part is wrong.
    EXPECT_EQ(warning(Param::kPlotc, "3,9"),
              "\"3,9\" is not a port 1 or 2, a comma and a speed code 0 to 7");
}

}  // namespace
}  // namespace kescfg
