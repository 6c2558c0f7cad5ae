// The real kescfg with configuration files: loading and saving, a missing file, the printer and
// graphics selections, and a first run as a user makes it, from an empty folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/support/read_file.h"
#include "tests/support/seen_texts.h"

namespace e2e {
namespace {

// --- Configuration files ---

class E2eFiles : public KescfgRun {
protected:
    std::string read(const std::string& name) const {
        return support::read_file(dir_.path() / name);
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_.path() / name, std::ios::binary) << bytes;
    }
};

// The example, copied as a DOS disk would give it (in small letters), is found by the automatic
// load; saved again unchanged it keeps every byte and no second file appears beside it.
TEST_F(E2eFiles, LoadsTheExampleAndSavesItBackByteForByte) {
    const std::string example = support::read_file(EXAMPLE_CONFIG);
    write("kestra.cfg", example);
    Start st;
    st.empty_config = false;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kTitleRow) == "Equipment Menu"; }, kWaitMs))
        << dump(s);
    EXPECT_EQ(s.row_text(0), "PRINT=C:\\KESTRA\\DRV\\PD04.DRV") << dump(s);
    EXPECT_EQ(s.row_text(kPromptRow), seen::kMenuPrompt);

    s.send(std::string(xterm_f(8)) + "\r");
    ASSERT_TRUE(
        s.wait_until([&] { return s.row_text(kPromptRow).starts_with("FILE ALREADY"); }, kWaitMs))
        << dump(s);
    s.send(" ");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kPromptRow) == seen::kMenuPrompt; }, kWaitMs))
        << dump(s);
    EXPECT_EQ(read("kestra.cfg"), example);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "KESTRA.CFG"));

    // SAVE under another name: written, and the File Menu takes over.
    s.send(xterm_f(8));
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kInputRow) == "KESTRA"; }, kWaitMs))
        << dump(s);
    s.send("\x1b");  // alone: Esc followed at once by a letter is that letter with Alt
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kInputRow).empty(); }, kWaitMs)) << dump(s);
    s.send("copy\r");
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, file_menu()); }, kWaitMs)) << dump(s);
    EXPECT_EQ(read("COPY.CFG"), example);
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, file_menu(), ""); }, kWaitMs)) << dump(s);
    confirm_quit(s);
}

TEST_F(E2eFiles, MissingFileIsNamedAndTheMenuFollows) {
    Start st;
    st.args = {"sub\\missing"};
    st.empty_config = false;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until(
        [&] { return s.row_text(kPromptRow) == "sub\\missing.CFG  FILE NOT FOUND, PRESS ENTER"; },
        kWaitMs))
        << dump(s);
    EXPECT_EQ(s.row_text(kTitleRow), "");
    s.send("\r");
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, file_menu()); }, kWaitMs)) << dump(s);
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, file_menu(), ""); }, kWaitMs)) << dump(s);
    confirm_quit(s);
}

// The list numbers are typed lines: echoed as typed, Backspace taking back a character. The
// driver is found in small letters.
TEST_F(E2eFiles, PrinterAndGraphicsSelectionsTakeTypedNumbers) {
    std::filesystem::create_directories(dir_.path() / "drv");
    write("drv/pd05.drv", "");
    PtySession& s = start();
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    s.send(xterm_f(3));
    ASSERT_TRUE(s.wait_until(
        [&] { return s.row_text(kPromptRow) == "Enter path name of printer driver."; }, kWaitMs))
        << dump(s);
    s.send("drv\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kPromptRow).starts_with("Select"); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(s.row_text(0), "  PRINTER ADAPTER CONFIGURATION");
    EXPECT_EQ(s.row_text(11), "10> IBM PROPRINTER WIDE");
    s.send("5x\x7f");
    ASSERT_TRUE(s.wait_until(
        [&] {
            return s.row_text(kPromptRow) ==
                   "Select number of printer driver and press the enter key.5";
        },
        kWaitMs))
        << dump(s);
    s.send("\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kTitleRow) == "Equipment Menu"; }, kWaitMs))
        << dump(s);
    EXPECT_EQ(s.row_text(0), "PRINT=DRV\\PD05.DRV");

    s.send(xterm_f(5));
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(0).starts_with("  GRAPHICS"); }, kWaitMs))
        << dump(s);
    s.send("8\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kInputRow) == ","; }, kWaitMs)) << dump(s);
    s.send("7,1\r");
    Rows menu = equipment_menu();
    menu[0] = "PRINT=DRV\\PD05.DRV";
    menu[1] = "GRAPH=EGA,7,1";
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);
    EXPECT_EQ(colour_faults(s), "");
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, menu, ""); }, kWaitMs)) << dump(s);
    confirm_quit(s);
}

// With drives mapped by KESTRA_DRIVES, the example's printer directory C:\\KESTRA\\DRV\\ finds
// its driver in the folder mapped to C, and a SAVE to A:\\KESTRA writes into the folder mapped
// to A; the values stay the DOS texts.
TEST_F(E2eFiles, DrivesMappedByTheVariable) {
    const std::filesystem::path c = dir_.path() / "drives/c";
    const std::filesystem::path a = dir_.path() / "drives/a";
    std::filesystem::create_directories(c / "KESTRA/DRV");
    std::filesystem::create_directories(a);
    write("drives/c/KESTRA/DRV/PD04.DRV", "");
    write("KESTRA.CFG", "PRINT=C:\\KESTRA\\DRV\\PD01.DRV\r\n\x1a");
    Start st;
    st.empty_config = false;
    st.env = {"KESTRA_DRIVES=C=" + c.string() + ";A=" + a.string()};
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kTitleRow) == "Equipment Menu"; }, kWaitMs))
        << dump(s);

    s.send(xterm_f(3));
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kInputRow) == "C:\\KESTRA\\DRV\\"; }, kWaitMs))
        << dump(s);
    s.send("\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kPromptRow).starts_with("Select"); }, kWaitMs))
        << dump(s);
    s.send("4\r");
    // No warning: the Equipment Menu follows at once.
    Rows menu = equipment_menu();
    menu[0] = "PRINT=C:\\KESTRA\\DRV\\PD04.DRV";
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);

    s.send(xterm_f(8));
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kInputRow) == "KESTRA"; }, kWaitMs))
        << dump(s);
    s.send("\x1b");  // alone: Esc followed at once by a letter is that letter with Alt
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kInputRow).empty(); }, kWaitMs)) << dump(s);
    s.send("a:\\kestra\r");
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);
    EXPECT_EQ(read("drives/a/KESTRA.CFG"), "PRINT=C:\\KESTRA\\DRV\\PD04.DRV\r\n\x1a");
    EXPECT_EQ(read("KESTRA.CFG"), "PRINT=C:\\KESTRA\\DRV\\PD01.DRV\r\n\x1a");
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, menu, ""); }, kWaitMs)) << dump(s);
    confirm_quit(s);
}

// --- The typical run ---

// The cells in black on light grey, as "row,col" (1-based).
std::vector<std::string> highlighted(const PtySession& s) {
    std::vector<std::string> lit;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (is_highlight(s.cell(r, c)))
                lit.push_back(std::to_string(r + 1) + "," + std::to_string(c + 1));
    return lit;
}

std::vector<std::string> label_cells(int row, int col, int count) {
    std::vector<std::string> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(std::to_string(row) + "," + std::to_string(col + i));
    return cells;
}

class E2eWalkthrough : public E2eFiles {};

// A first run as a user makes it, in an empty folder: no configuration yet, a printer chosen,
// the configuration saved (new, then again over itself), a tour of every menu, and QUIT.
TEST_F(E2eWalkthrough, FirstRunInEmptyFolderSavesChosenPrinter) {
    const std::filesystem::path top = dir_.path();
    std::filesystem::create_directories(top / "work");
    std::filesystem::create_directories(top / "drivers");
    std::ofstream(top / "drivers" / "pd05.drv", std::ios::binary) << "driver";
    Start st;
    st.empty_config = false;
    st.folder = "work";
    PtySession& s = start(st);

    // Started without arguments: KESTRA.CFG is not there, Enter goes on to the Equipment Menu.
    ASSERT_TRUE(s.wait_until(
        [&] { return s.row_text(kPromptRow) == "KESTRA.CFG  FILE NOT FOUND, PRESS ENTER"; },
        kWaitMs))
        << dump(s);
    s.send("\r");
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    EXPECT_EQ(colour_faults(s), "");

    // PRINT: a directory on a cleared screen, then the list and a number.
    s.send(xterm_f(3));
    ASSERT_TRUE(s.wait_until(
        [&] { return s.row_text(kPromptRow) == "Enter path name of printer driver."; }, kWaitMs))
        << dump(s);
    s.send("..\\drivers\r");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kPromptRow).starts_with("Select"); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(s.row_text(0), "  PRINTER ADAPTER CONFIGURATION");
    s.send("5\r");
    Rows menu = equipment_menu();
    menu[0] = "PRINT=..\\DRIVERS\\PD05.DRV";
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);
    EXPECT_EQ(colour_faults(s), "") << "the driver was found: no warning, no label left lit";

    // SAVE, accepting the offered name: a new file, so no question.
    const std::string saved = "PRINT=..\\DRIVERS\\PD05.DRV\r\n\x1a";
    s.send(xterm_f(8));
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kInputRow) == "KESTRA"; }, kWaitMs))
        << dump(s);
    EXPECT_EQ(s.row_text(kPromptRow),
              "Enter directory path (if required) and config file (no CFG extension)");
    EXPECT_EQ(highlighted(s), label_cells(22, 49, 4)) << dump(s);
    s.send("\r");
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);
    EXPECT_EQ(read("work/KESTRA.CFG"), saved);

    // SAVE again: the file is there now, and the space bar confirms the overwrite.
    s.send(std::string(xterm_f(8)) + "\r");
    ASSERT_TRUE(s.wait_until(
        [&] {
            return s.row_text(kPromptRow) ==
                   "FILE ALREADY EXISTS   -Press <SPACE> to overwrite else press any key";
        },
        kWaitMs))
        << dump(s);
    s.send(" ");
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);
    EXPECT_EQ(read("work/KESTRA.CFG"), saved);

    // NEXT through every other menu and back to the Equipment Menu, which keeps the printer.
    const char* const titles[] = {"Configuration Menu", "Title Block Menu", "Library Menu",
                                  "Library Menu Part 2", "Bill of Materials Menu"};
    for (const char* title : titles) {
        s.send(xterm_f(10));
        ASSERT_TRUE(s.wait_until(
            [&] {
                return s.row_text(kTitleRow) == title && s.row_text(kPromptRow) == kPrompt &&
                       !s.cursor_visible();
            },
            kWaitMs))
            << title << dump(s);
        EXPECT_EQ(s.row_text(kBannerRow), kBanner) << title;
        EXPECT_EQ(colour_faults(s), "") << title;
    }
    s.send(xterm_f(10));
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);

    // QUIT and Enter: exit code 0, the terminal as it was, the file as saved, nothing else made.
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, menu, ""); }, kWaitMs)) << dump(s);
    confirm_quit(s);
    EXPECT_TRUE(s.output().starts_with(kSettingsMade));
    EXPECT_TRUE(gave_settings_back(s.output()));
    EXPECT_EQ(read("work/KESTRA.CFG"), saved);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(top / "work"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"KESTRA.CFG"});
}

}  // namespace
}  // namespace e2e
