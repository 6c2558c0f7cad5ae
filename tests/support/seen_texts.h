// For tests: the texts a user sees on kescfg's screen and where they stand, and what kesback
// writes first. Written out here on their own, apart from the programs' constants, so that a
// test checks each text against what the user is meant to see, not against the program.
#pragma once

#include <string_view>

namespace seen {

// The screen.
inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// The rows of the frame, 1-based as the screen operations and the rig number them.
inline constexpr int kFirstValueRow = 1;  // the menus' values start at the top
inline constexpr int kBannerRow = 19;
inline constexpr int kTitleRow = 20;
inline constexpr int kLabelRow1 = 21;
inline constexpr int kLabelRow2 = 22;
inline constexpr int kWarningRow = 23;
inline constexpr int kPromptRow = 24;  // prompts and messages
inline constexpr int kInputRow = 25;

// The same rows 0-based, as the pty session, the screen reader and platform::Video read them.
namespace zero_based {
inline constexpr int kFirstValueRow = seen::kFirstValueRow - 1;
inline constexpr int kBannerRow = seen::kBannerRow - 1;
inline constexpr int kTitleRow = seen::kTitleRow - 1;
inline constexpr int kLabelRow1 = seen::kLabelRow1 - 1;
inline constexpr int kLabelRow2 = seen::kLabelRow2 - 1;
inline constexpr int kWarningRow = seen::kWarningRow - 1;
inline constexpr int kPromptRow = seen::kPromptRow - 1;
inline constexpr int kInputRow = seen::kInputRow - 1;
}  // namespace zero_based

// The frame.
inline constexpr char kBanner[] = "KESTRA CONFIG PROGRAM  Version 2.13";
inline constexpr char kMenuPrompt[] = "ENTER FUNCTION NUMBER";
inline constexpr char kEquipmentLabels1[] =
    "QUIT F1         PRINT F3        GRAPH F5        PLOTC F7        PROMPT F9 ";
inline constexpr char kEquipmentLabels2[] =
    "MOUSE F2        PLOTTER F4      LOAD F6         SAVE F8         NEXT F10";

// The titles of the seven menus, as the title row shows them.
inline constexpr char kEquipmentMenu[] = "Equipment Menu";
inline constexpr char kFileMenu[] = "File Menu";
inline constexpr char kConfigurationMenu[] = "Configuration Menu";
inline constexpr char kTitleBlockMenu[] = "Title Block Menu";
inline constexpr char kLibraryMenu[] = "Library Menu";
inline constexpr char kLibraryMenuPart2[] = "Library Menu Part 2";
inline constexpr char kBillOfMaterialsMenu[] = "Bill of Materials Menu";
inline constexpr std::string_view kMenuTitles[] = {
    kEquipmentMenu, kFileMenu,         kConfigurationMenu,  kTitleBlockMenu,
    kLibraryMenu,   kLibraryMenuPart2, kBillOfMaterialsMenu};
// The menus that NEXT leads to from the Equipment Menu, in the order of the cycle.
inline constexpr const char* kCycle[] = {kEquipmentMenu, kConfigurationMenu, kTitleBlockMenu,
                                         kLibraryMenu,   kLibraryMenuPart2,  kBillOfMaterialsMenu};

// QUIT.
inline constexpr char kQuitWarning[] = "WARNING - Changes will be lost if they have not been saved";
inline constexpr char kQuitPrompt[] = "Press enter to exit, FUNCTION key to remain";

// Prompts and messages.
inline constexpr char kIllegalEntry[] = "ILLEGAL ENTRY, PRESS ENTER";
inline constexpr char kNamePrompt[] =
    "Enter directory path (if required) and config file (no CFG extension)";
inline constexpr char kPrinterPathPrompt[] = "Enter path name of printer driver.";
inline constexpr char kPrinterNumberPrompt[] =
    "Select number of printer driver and press the enter key.";
inline constexpr char kNumberPrompt[] = "Select number of";  // how both selection lists ask
inline constexpr char kDriverMissing[] =
    "WARNING. PRINTER DRIVER NOT FOUND AT SPECIFIED LOCATION. PRESS ENTER";
inline constexpr char kPromptEntry[] = "Enter the prompt -  floppy disk-based systems only";
inline constexpr char kOverwrite[] =
    "FILE ALREADY EXISTS   -Press <SPACE> to overwrite else press any key";
// On row 23 above the overwrite question, when another program changed the file.
inline constexpr char kChangedFile[] = "FILE CHANGED BY ANOTHER PROGRAM SINCE IT WAS LOADED";
inline constexpr char kLockHeld[] = "another program is changing it";
inline constexpr char kNotFound[] = "  FILE NOT FOUND, PRESS ENTER";  // after the file's name
inline constexpr char kDeviceError[] = "DEVICE ERROR: ENTER Retry, Ignore, Abort";
inline constexpr char kPrinterList[] = "  PRINTER ADAPTER CONFIGURATION";  // the list's first row

// Rows of the Equipment Menu with the bundled example configuration loaded.
inline constexpr char kExamplePrint[] = "PRINT=C:\\KESTRA\\DRV\\PD04.DRV";
inline constexpr char kExamplePrompt[] = "PROMPT=INSERT KESTRA DISK IN DRIVE A:";

// What kesback writes first on standard output.
inline constexpr char kKesbackBanner[] = "KESTRA BACK ANNOTATOR  Version 2.12\n\n";

}  // namespace seen
