// The configuration text as a file holds it: read through text mode, written in it.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kescfg/config/config_text.h"
#include "platform/text_mode.h"

namespace kescfg {
namespace {

// Loads file bytes as the editor does: text mode into the 4096-character buffer, then the
// reader.
void load_bytes(std::string_view bytes, ParamValues& values) {
    // The array is left unset on purpose of speed of reading nothing from it: the reader is built
    // over it, and what was read is taken from reader.text(), so the array has to outlive the
    // read_config_text call below.
    std::array<char, kConfigTextLimit> text;
    platform::TextModeReader reader(text);
    reader.feed(bytes);
    read_config_text(reader.text(), values);
}

// Gives the bytes a save would put in a file. Only the first n characters of the buffer are passed
// on, since the rest was never written.
std::string saved_bytes(const ParamValues& values) {
    std::array<char, kConfigTextMost> text;
    std::size_t n = write_config_text(values, text);
    return platform::to_file_bytes({text.data(), n});
}

// Each case is a whole file given as bytes, so that both steps of a load are covered together:
// what text mode drops or stops at, and what the reader then makes of the lines.
TEST(ConfigText, ReaderRules) {
    // With its LF the filler takes 4086 characters. "PRINT=" brings the count to 4092, which
    // leaves room for 4 more before the limit of 4096, so "ABCDEFGH" is cut to "ABCD".
    const std::string filler(4085, 'x');  // a line that ends at the 4086th character
    struct Case {
        const char* what;
        std::string bytes;
        std::map<Param, std::string> values;  // every other parameter must be empty
    };
    // The NUL case gives its length, 18, because a string made from the bare literal would end at
    // the NUL and lose "B" and the GRAPH line. In the overlong case each value is longer than its
    // parameter holds: 9 characters for 8 in MOUSE, 10 for 7 in PANX, 150 for 140 in BOM1 and 90
    // for 79 in F1.
    const Case cases[] = {
        {"blanks belong to the value", "PRINT= A \r\n", {{Param::kPrint, " A "}}},
        {"key alone", "PRINT=\r\nGRAPH=EGA\r\n", {{Param::kGraph, "EGA"}}},
        {"LF line ends",
         "GRAPH=EGA\nPLOTC=1,2\n",
         {{Param::kGraph, "EGA"}, {Param::kPlotc, "1,2"}}},
        {"CR anywhere is dropped", "GR\rAPH=E\rGA\r\r\n", {{Param::kGraph, "EGA"}}},
        {"Ctrl-Z ends the file", "PLOTC=1\r\n\x1aPRINT=X\r\n", {{Param::kPlotc, "1"}}},
        {"only at the line start, in capitals, with its =",
         "print=X\n PRINT=Y\nPRINT =Z\nXPRINT=W\n",
         {}},
        {"first line wins", "PRINT=FIRST\nPRINT=SECOND\n", {{Param::kPrint, "FIRST"}}},
        {"further = belong to the value", "PRINT=A=B\n", {{Param::kPrint, "A=B"}}},
        {"other lines are ignored", "; note\n\nLIBR10=X\nLIBR1=LIB\n", {{Param::kLibr1, "LIB"}}},
        {"last line without line end",
         "DIAG=ON\nPRINT=END",
         {{Param::kDiag, "ON"}, {Param::kPrint, "END"}}},
        {"NUL ends the text searched",
         std::string("PRINT=A\0B\nGRAPH=C\n", 18),
         {{Param::kPrint, "A"}}},
        {"empty file", "", {}},
        {"Ctrl-Z alone", "\x1a", {}},
        {"one byte", "P", {}},
        {"overlong values are cut to their buffers",
         "MOUSE=123456789\nPANX=ABCDEFGHIJ\nBOM1=" + std::string(150, 'b') +
             "\nF1=" + std::string(90, 'f') + "\n",
         {{Param::kMouse, "12345678"},
          {Param::kPanx, "ABCDEFG"},
          {Param::kBom1, std::string(140, 'b')},
          {Param::kTitle1, std::string(79, 'f')}}},
        {"the 4096th character ends the last value",
         filler + "\nPRINT=ABCDEFGH\n",
         {{Param::kPrint, "ABCD"}}},
        {"CR bytes do not count towards the limit",
         filler + "\r\n\r\rPRINT=ABCDEFGH\r\n",
         {{Param::kPrint, "ABCD"}}},
        {"lines after the limit are not read",
         filler + "\nPRINT=ABCD\nGRAPH=EGA\n",
         {{Param::kPrint, "ABCD"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParamValues values;
        // Every parameter starts with a text of its own, so a load that left a parameter alone
        // when the file has no line for it would show "OLD" here instead of an empty value.
        for (std::size_t i = 0; i < kParamCount; ++i) values.at(i).assign("OLD");
        load_bytes(c.bytes, values);
        for (std::size_t i = 0; i < kParamCount; ++i) {
            // A parameter the case doesn't list is expected to be empty, so a line that wrongly
            // sets some other parameter fails too.
            auto found = c.values.find(static_cast<Param>(i));
            EXPECT_EQ(values.get(i), found == c.values.end() ? "" : found->second)
                << param_table[i].key;
        }
    }
}

TEST(ConfigText, WriterGivesOneLinePerValueInTableOrder) {
    ParamValues values;
    // Empty values get no line at all, not even a bare key; what remains is the Ctrl-Z that ends
    // the file.
    EXPECT_EQ(saved_bytes(values), "\x1a");

    // MOUSE is set before PRINT, yet PRINT comes first in the file: the order of the lines doesn't
    // depend on the order of the assignments.
    values[Param::kMouse].assign("5,5");
    values[Param::kPrint].assign("C:\\DRV\\PD04.DRV");
    EXPECT_EQ(saved_bytes(values), "PRINT=C:\\DRV\\PD04.DRV\r\nMOUSE=5,5\r\n\x1a");
}

TEST(ConfigText, ReportSaysWhatEachLineGave) {
    const std::string text =
        "PANX=5\n"                   // 1
        "\n"                         // 2: blank lines are no findings
        "   \n"                      // 3
        "print=C:\\DRV\\PD04.DRV\n"  // 4
        " PANY=3\n"                  // 5
        "RPTX =1\n"                  // 6
        "COLOUR=RED\n"               // 7
        "just a note\n"              // 8
        "PANX=6\n"                   // 9
        "MOUSE=10,10,10,10\n"        // 10
        "PLOTC=1,3\n"                // 11
        "XY=O" +
        std::string(1, '\0') +
        "N\n"         // 12
        "DIAG=ON\n";  // 13: past the NUL, not read
    ParamValues values;
    TextReport report;
    read_config_text(text, values, &report);
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {4, "line ignored: the key \"print=\" is not in capitals"},
        {5, "line ignored: a blank before the key PANY="},
        {6, "line ignored: a blank before the \"=\" of RPTX="},
        {7, "line ignored: \"COLOUR\" is no key"},
        {8, "line ignored: it holds no key and \"=\""},
        {9, "PANX= given again: line 1 gives the value"},
        {10, "the value of MOUSE= has 11 characters: a load keeps the first 8"},
        {12, "a NUL byte: a load reads nothing from here on"},
    };
    // The findings are turned into pairs so that the whole list, its order included, is compared
    // at once.
    std::vector<std::pair<std::size_t, std::string>> got;
    for (const Finding& f : report.findings) got.emplace_back(f.line, f.text);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(report.value_line[static_cast<std::size_t>(Param::kPanx)], 1u);
    EXPECT_EQ(report.value_line[static_cast<std::size_t>(Param::kPlotc)], 11u);
    EXPECT_EQ(report.value_line[static_cast<std::size_t>(Param::kXy)], 12u);
    EXPECT_EQ(report.value_line[static_cast<std::size_t>(Param::kDiag)], 0u);
    EXPECT_EQ(report.value_line[static_cast<std::size_t>(Param::kPany)], 0u);

    // The report changes nothing of what a load gives.
    ParamValues plain;
    read_config_text(text, plain);
    for (std::size_t i = 0; i < kParamCount; ++i) EXPECT_EQ(plain.get(i), values.get(i));
    EXPECT_EQ(values.get(Param::kPanx), "5");
    EXPECT_EQ(values.get(Param::kMouse), "10,10,10");
    EXPECT_EQ(values.get(Param::kXy), "O");
}

TEST(ConfigText, RandomValuesUpToEachLimitComeBack) {
    // Any byte but the line end and Ctrl-Z, which cut a value, and CR, which text mode drops
    // and which neither typing (it is Enter) nor loading can put into a value.
    std::string alphabet;
    // The loop starts at 1 because a NUL would end the text searched and lose all later values.
    // That leaves 252 bytes, among them "=", blanks and the bytes above 127.
    for (int b = 1; b < 256; ++b)
        if (b != 10 && b != 13 && b != 26) alphabet += static_cast<char>(b);
    // The seed is fixed and the standard lays down what mt19937 yields, so a failing round comes
    // out the same on the next run.
    std::mt19937 rng(20261222);
    for (int round = 0; round < 300; ++round) {
        ParamValues values;
        for (std::size_t i = 0; i < kParamCount; ++i) {
            std::size_t longest = param_table[i].longest;
            // Every third round fills all parameters to their limits, the largest text a save can
            // produce; if it passed the load's limit, the last values would come back cut. The
            // other rounds take lengths from 0 to longest, both included.
            std::size_t length = round % 3 == 0 ? longest : rng() % (longest + 1);
            std::string value;
            for (std::size_t k = 0; k < length; ++k) value += alphabet[rng() % alphabet.size()];
            values.at(i).assign(value);
        }
        ParamValues loaded;
        load_bytes(saved_bytes(values), loaded);
        // ASSERT ends the test at the first difference, so one broken rule isn't reported again
        // for hundreds of rounds.
        for (std::size_t i = 0; i < kParamCount; ++i)
            ASSERT_EQ(loaded.get(i), values.get(i))
                << "round " << round << " " << param_table[i].key;
    }
}

}  // namespace
}  // namespace kescfg
