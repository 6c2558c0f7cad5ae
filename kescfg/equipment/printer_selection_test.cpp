#include <gtest/gtest.h>

#include <string>

#include "kescfg/equipment/equipment_actions.h"
#include "kescfg/equipment/equipment_menu.h"
#include "kescfg/frame/handlers.h"
#include "tests/support/rig_test.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

constexpr char kPathPrompt[] = "Enter path name of printer driver.";
constexpr char kNumberPrompt[] = "Select number of printer driver and press the enter key.";
constexpr char kMissing[] = "WARNING. PRINTER DRIVER NOT FOUND AT SPECIFIED LOCATION. PRESS ENTER";

class PrinterSelection : public RigTest {
protected:
    std::optional<FunctionKey> run(const Keys& script) {
        return rig.visit(select_printer, printer, script);
    }
    std::string print() const { return std::string(rig.ed.params.get(Param::kPrint)); }

    WorkDir dir;                    // the driver files a test makes, and none other
    PrinterSelectionState printer;  // made afresh for each test, as for each run
};

TEST_F(PrinterSelection, PathPromptOnEmptyScreenOffersDirectory) {
    struct Case {
        const char* print;
        const char* offered;
    };
    const Case cases[] = {
        {"C:\\DRV\\PD04.DRV", "C:\\DRV\\"},
        {"/opt/kestra/drv/PD04.DRV", "/opt/kestra/drv/"},
        {"A:\\X\\Y\\PD17.DRV", "A:\\X\\Y\\"},
        {"C:\\DRV\\X/PD04.DRV", "C:\\DRV\\"},  // a backslash: DOS separators
        {"PD10.DRV", ""},                      // a driver without a directory
        {"C:\\DRV\\PD04.TXT", ""},             // no ".DRV"
        {"c:\\drv\\pd04.drv", ""},             // ".DRV" in capitals only
        {"", ""},
    };
    for (const Case& c : cases) {
        rig.ed.params[Param::kPrint].assign(c.print);
        run({});
        for (int r = 1; r <= 23; ++r) EXPECT_EQ(rig.text(r), "") << c.print << ", row " << r;
        EXPECT_EQ(rig.text(24), kPathPrompt);
        EXPECT_EQ(rig.text(25), c.offered) << c.print;
        EXPECT_TRUE(rig.video.cursor_visible());
    }
}

TEST_F(PrinterSelection, StoresTheDirectoryAndTheDriverFile) {
    struct Case {
        const char* print;  // before
        Keys path;          // at the path prompt
        const char* number;
        const char* stored;
    };
    const Case cases[] = {
        {"C:\\DRV\\PD04.DRV", enter(), "5", "C:\\DRV\\PD05.DRV"},
        {"", enter(), "10", "PD10.DRV"},
        {"", line("C:\\DRV"), "1", "C:\\DRV\\PD01.DRV"},
        {"", line("C:\\DRV\\"), "1", "C:\\DRV\\PD01.DRV"},
        {"", line("/opt/kestra/drv"), "2", "/OPT/KESTRA/DRV/PD02.DRV"},
        {"/opt/drv/PD04.DRV", enter(), "3", "/opt/drv/PD03.DRV"},
        {"", line("C:\\DRV/X"), "6", "C:\\DRV/X\\PD06.DRV"},  // a backslash: DOS separators
        {"", line("drv/"), "7", "DRV/PD07.DRV"},
        {"", line("C:\\DRV/"), "7", "C:\\DRV/\\PD07.DRV"},
        {"", line("A:"), "8", "A:\\PD08.DRV"},
        {"", keys("C:\\D") + fkey(4), "9", "C:\\D\\PD09.DRV"},  // the key counts as Enter
        {"", esc() + enter(), "13", "PD04.DRV"},
        {"", enter(), "15", "PD05.DRV"},
        {"", enter(), "19", "PD17.DRV"},
        {"", enter(), "7abc", "PD07.DRV"},
        {"", enter(), "  +12", "PD12.DRV"},
    };
    for (const Case& c : cases) {
        rig.ed.params[Param::kPrint].assign(c.print);
        std::optional<FunctionKey> result = run(c.path + line(c.number) + enter());
        EXPECT_EQ(result, FunctionKey::kNone) << c.stored;
        EXPECT_EQ(print(), c.stored);
        EXPECT_TRUE(rig.others_changed(Param::kPrint).empty()) << c.stored;
        EXPECT_EQ(rig.keyboard.remaining(), 0u) << c.stored;
    }
}

TEST_F(PrinterSelection, ListScreenAndNumberPrompt) {
    run(enter() + keys("7ab"));
    EXPECT_EQ(rig.text(1), "  PRINTER ADAPTER CONFIGURATION");
    EXPECT_EQ(rig.text(2), "");
    EXPECT_EQ(rig.text(3), "1 > APPLE IMAGEWRITER NARROW");
    EXPECT_EQ(rig.text(6), "4 > EPSON 80 SERIES");
    EXPECT_EQ(rig.text(11), "9 > IBM PROPRINTER NARROW");
    EXPECT_EQ(rig.text(12), "10> IBM PROPRINTER WIDE");
    EXPECT_EQ(rig.text(15), "13> OKIDATA 192 (IBM)");
    EXPECT_EQ(rig.text(16), "14> OKIDATA 193 (NON IBM)");
    EXPECT_EQ(rig.text(21), "19> TOSHIBA P350/P351C MODEL 2/P1351");
    for (int r : {22, 23, 25}) EXPECT_EQ(rig.text(r), "") << "row " << r;
    // The line is echoed behind the prompt as typed, small letters small.
    EXPECT_EQ(rig.text(24), std::string(kNumberPrompt) + "7ab");
    EXPECT_EQ(rig.cursor_row(), 24);
    EXPECT_EQ(rig.cursor_col(), 60);
    EXPECT_FALSE(rig.video.cursor_visible());
    EXPECT_TRUE(rig.lit_cells().empty());
}

TEST_F(PrinterSelection, RefusedNumbersAskAgainOverTheList) {
    const char* refused[] = {"0",   "20",          "-3",    "",
                             "abc", "99999999999", "   -0", "123456789012345678"};
    for (const char* number : refused) {
        Rig fresh;
        PrinterSelectionState fresh_printer;
        fresh.visit(select_printer, fresh_printer, enter() + line(number));
        EXPECT_EQ(fresh.text(24), seen::kIllegalEntry) << number;
        EXPECT_EQ(fresh.text(3), "1 > APPLE IMAGEWRITER NARROW") << number;
        // One whole key press, then the number prompt again.
        fresh.visit(select_printer, fresh_printer, enter() + line(number) + fkey(3));
        EXPECT_EQ(fresh.text(24), kNumberPrompt) << number;
        EXPECT_EQ(fresh.keyboard.remaining(), 0u) << number;
    }
}

TEST_F(PrinterSelection, NumberLineOf17CharactersIsTheLongest) {
    run(enter() + line(std::string(16, ' ') + "5") + enter());
    EXPECT_EQ(print(), "PD05.DRV");
    run(enter() + line(std::string(17, ' ') + "5") + enter() + line("6") + enter());
    EXPECT_EQ(print(), "PD06.DRV");
    // The line stops at the end of row 24 with the bell.
    run(enter() + keys(std::string(30, '1')));
    EXPECT_EQ(rig.text(24), std::string(kNumberPrompt) + std::string(24, '1'));
    EXPECT_EQ(rig.video.take_bells(), 6);
}

// A line without a number repeats the number read last, accepted or not, for the whole run.
TEST_F(PrinterSelection, LineWithoutNumberRepeatsTheLastOne) {
    run(enter() + line("4") + enter());
    EXPECT_EQ(printer.last_printer_number, 4);
    rig.ed.params[Param::kPrint].clear();
    run(enter() + enter() + enter());
    EXPECT_EQ(print(), "PD04.DRV");
    rig.ed.params[Param::kPrint].clear();
    EXPECT_EQ(run(enter() + line("x") + enter()), FunctionKey::kNone);
    EXPECT_EQ(print(), "PD04.DRV");

    // After a refused 25 an empty line is refused again.
    rig.ed.params[Param::kPrint].clear();
    run(enter() + line("25") + enter() + enter());
    EXPECT_EQ(rig.text(24), seen::kIllegalEntry);
    EXPECT_EQ(printer.last_printer_number, 25);
    EXPECT_TRUE(rig.ed.params.get(Param::kPrint).empty());
}

TEST_F(PrinterSelection, MissingDriverWarnsAndKeepsTheValue) {
    run(enter() + line("4"));
    EXPECT_EQ(print(), "PD04.DRV");
    EXPECT_EQ(rig.text(24), kMissing);
    EXPECT_EQ(rig.text(3), "1 > APPLE IMAGEWRITER NARROW");  // over the list
    // A function key at the warning is consumed whole; the Equipment Menu is painted anew.
    EXPECT_EQ(run(enter() + line("4") + fkey(5)), FunctionKey::kNone);
    EXPECT_EQ(rig.keyboard.remaining(), 0u);
    EXPECT_EQ(rig.text(1), "PRINT=PD04.DRV");
    EXPECT_EQ(rig.text(2), "GRAPH=V1");
    EXPECT_EQ(rig.text(20), seen::kEquipmentMenu);
    EXPECT_EQ(rig.text(24), "");
}

// The driver is looked for by the DOS name rules, so a file in small letters is found.
TEST_F(PrinterSelection, DriverFoundGivesNoWarning) {
    std::filesystem::create_directories("drv");
    dir.write("drv/pd04.drv", "");
    dir.write("PD05.DRV", "");
    struct Case {
        Keys path;
        const char* number;
        const char* stored;
    };
    const Case cases[] = {
        {esc() + line("DRV"), "4", "DRV\\PD04.DRV"},
        {esc() + line("drv/"), "13", "DRV/PD04.DRV"},
        {esc() + enter(), "15", "PD05.DRV"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.path + line(c.number)), FunctionKey::kNone) << c.stored;
        EXPECT_EQ(print(), c.stored);
        EXPECT_EQ(rig.text(20), seen::kEquipmentMenu) << c.stored;
    }
}

// The driver of a name on a mapped drive is looked for below the drive's folder; a drive whose
// folder is missing asks the device-error question first.
TEST_F(PrinterSelection, DriverOnAMappedDrive) {
    std::filesystem::create_directories("drive-c/KESTRA/DRV");
    dir.write("drive-c/KESTRA/DRV/PD04.DRV", "");
    platform::DriveMap drives;
    drives.map('C', (dir.path() / "drive-c").string());
    drives.map('A', (dir.path() / "floppy").string());
    rig.ed.files.use_drives(drives);
    install_handlers(rig.ed);

    EXPECT_EQ(run(esc() + line("c:\\kestra\\drv") + line("4")), FunctionKey::kNone);
    EXPECT_EQ(print(), "C:\\KESTRA\\DRV\\PD04.DRV");
    EXPECT_EQ(rig.text(20), seen::kEquipmentMenu);

    run(esc() + line("A:\\DRV") + line("4"));
    EXPECT_EQ(rig.row(23).substr(0, 41), "DEVICE ERROR: ENTER Retry, Ignore, Abort ");
    run(esc() + line("A:\\DRV") + line("4") + keys("i"));
    EXPECT_EQ(print(), "A:\\DRV\\PD04.DRV");
    EXPECT_EQ(rig.text(24), kMissing);
}

TEST_F(PrinterSelection, DirectoryOver67CharactersIsRefused) {
    const std::string longest(66, 'D');  // 67 with its backslash
    run(esc() + line(longest + "D"));
    EXPECT_EQ(rig.text(24), seen::kIllegalEntry);
    run(esc() + line(longest + "D") + enter());
    EXPECT_EQ(rig.text(24), kPathPrompt);
    EXPECT_EQ(rig.text(25), longest + "D");  // offered again
    run(esc() + line(longest + "D") + enter() + platform::backspace() + enter() + line("4") +
        enter());
    EXPECT_EQ(print(), longest + "\\PD04.DRV");
    run(esc() + line(longest + "\\") + line("4") + enter());
    EXPECT_EQ(print(), longest + "\\PD04.DRV");
}

}  // namespace
}  // namespace kescfg
