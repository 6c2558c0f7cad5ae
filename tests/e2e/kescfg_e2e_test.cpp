// The real kescfg on a pseudo-terminal, read back through a terminal emulator: what the user
// sees, what the keys of real terminals do, and what the terminal is left with at the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

// Generous, so that a loaded machine makes a test slower, never failing.
constexpr int kWaitMs = 20000;

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kNormalFg = 7;  // attribute 0x07: light grey on black
constexpr int kNormalBg = 0;

constexpr char kBanner[] = "KESTRA CONFIG PROGRAM  Version 2.13";
constexpr char kPrompt[] = "ENTER FUNCTION NUMBER";
constexpr char kQuitWarning[] = "WARNING - Changes will be lost if they have not been saved";
constexpr char kQuitPrompt[] = "Press enter to exit, FUNCTION key to remain";
constexpr char kEquipmentLabels1[] =
    "QUIT F1         PRINT F3        GRAPH F5        PLOTC F7        PROMPT F9 ";
constexpr char kEquipmentLabels2[] =
    "MOUSE F2        PLOTTER F4      LOAD F6         SAVE F8         NEXT F10";
static_assert(sizeof kEquipmentLabels1 - 1 == 74 && sizeof kEquipmentLabels2 - 1 == 72);

// Row indexes (0-based) of the frame.
constexpr int kBannerRow = 18;
constexpr int kTitleRow = 19;
constexpr int kLabelRow1 = 20;
constexpr int kWarningRow = 22;
constexpr int kPromptRow = 23;
constexpr int kInputRow = 24;

// What the start asks of xterm so that Alt-1 to Alt-0 arrive as Esc and the digit (its own
// setting saved first), and what the end sends to put that setting back.
constexpr char kAltSendsEsc[] = "\x1b[?1036s\x1b[?1036h";
constexpr char kAltGivenBack[] = "\x1b[?1036r";

// NEXT on every menu of a pass: the first menu, the Configuration and Title Block menus, the two
// library menus and the Bill of Materials Menu, which leads to the first menu of the next pass.
std::string next_pass(const std::string& f10) {
    std::string keys;
    for (int i = 0; i < 6; ++i) keys += f10;
    return keys;
}

using Rows = std::vector<std::string>;

std::string rtrim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The menu screens as the emulator shows them, one text per row, trailing blanks removed.
Rows menu_rows(const std::string& title, const std::string& labels1, const std::string& labels2,
               const Rows& values) {
    Rows rows(kRows);
    for (std::size_t i = 0; i < values.size(); ++i) rows[i] = values[i];
    rows[kBannerRow] = kBanner;
    rows[kTitleRow] = title;
    rows[kLabelRow1] = rtrim(labels1);
    rows[kLabelRow1 + 1] = rtrim(labels2);
    rows[kPromptRow] = kPrompt;
    return rows;
}

Rows equipment_menu() {
    return menu_rows("Equipment Menu", kEquipmentLabels1, kEquipmentLabels2,
                     {"PRINT=", "GRAPH=", "PLOTC=", "PROMPT=", "PLOTTER=", "MOUSE="});
}

Rows file_menu() {
    return menu_rows("File Menu", "QUIT F1" + std::string(67, ' '),
                     std::string(32, ' ') + "LOAD F6         SAVE F8         NEXT F10", {});
}

// A menu while the QUIT confirmation waits, with typed on the input row.
Rows quit_confirmation(Rows menu, const std::string& typed) {
    menu[kWarningRow] = kQuitWarning;
    menu[kPromptRow] = kQuitPrompt;
    menu[kInputRow] = typed;
    return menu;
}

Rows screen_rows(const PtySession& s, int count = kRows) {
    Rows rows;
    for (int r = 0; r < count; ++r) rows.push_back(s.row_text(r));
    return rows;
}

bool shows_menu(const PtySession& s, const Rows& menu) {
    return screen_rows(s) == menu && !s.cursor_visible();
}

bool shows_quit(const PtySession& s, const Rows& menu, const std::string& typed) {
    return screen_rows(s) == quit_confirmation(menu, typed) && s.cursor_visible() &&
           s.cursor_row() == kInputRow && s.cursor_col() == static_cast<int>(typed.size());
}

// The Equipment Menu or the File Menu, the two that open a pass of the menu cycle.
bool shows_a_first_menu(const PtySession& s) {
    return shows_menu(s, equipment_menu()) || shows_menu(s, file_menu());
}

bool shows_quit_on_a_first_menu(const PtySession& s, const std::string& typed) {
    return shows_quit(s, equipment_menu(), typed) || shows_quit(s, file_menu(), typed);
}

bool is_highlight(const ScreenCell& c) {
    return c.fg == 0 && c.bg == 7;
}

// The cells of the rows x cols top left whose colours are not light grey on black, except the
// QUIT label word when quit_lit; empty when there are none.
std::string colour_faults(const PtySession& s, bool quit_lit = false, int rows = kRows,
                          int cols = kCols) {
    std::ostringstream out;
    int faults = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            ScreenCell cell = s.cell(r, c);
            bool lit = quit_lit && r == kLabelRow1 && c < 4;
            bool ok = lit ? is_highlight(cell) : cell.fg == kNormalFg && cell.bg == kNormalBg;
            if (!ok && ++faults <= 5) {
                out << "row " << r + 1 << " col " << c + 1 << " fg " << cell.fg << " bg " << cell.bg
                    << "; ";
            }
        }
    }
    if (faults > 5) out << faults << " cells in all";
    return out.str();
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kescfg-e2e-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct Start {
    std::vector<std::string> args;
    std::string term = "xterm-256color";  // empty: no TERM at all
    std::string lang = "C.UTF-8";
    int rows = kRows;
    int cols = kCols;
    bool job_control = false;
    bool empty_config = true;  // give the automatic load an empty configuration file
    std::string folder;        // the subfolder of the test's directory to start in, if any
};

Start on_terminal(const char* term, const char* lang = "C.UTF-8") {
    Start st;
    st.term = term;
    st.lang = lang;
    return st;
}

Start sized(int rows, int cols) {
    Start st;
    st.rows = rows;
    st.cols = cols;
    return st;
}

// The cases of the tables are named, in test names and in messages.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
    return param_info.param.name;
}

template <class Case>
requires requires(const Case& c) {
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> environment(const Start& st) {
    std::vector<std::string> env;
    if (!st.term.empty()) env.push_back("TERM=" + st.term);
    env.push_back("LANG=" + st.lang);
    return env;
}

// An empty configuration, as SAVE writes one with every value empty.
void write_empty_config(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << '\x1a';
}

// Every test runs its own kescfg in a fresh directory that holds the configuration file that
// the automatic load reads, empty, so that the menus show empty values and no load message.
class KescfgRun : public ::testing::Test {
protected:
    PtySession& start(const Start& st = {}) {
        std::string config = st.args.size() == 1 ? st.args[0] : "KESTRA";
        if (st.empty_config)
            write_empty_config(std::filesystem::path(dir_.path()) / (config + ".CFG"));
        PtyOptions o;
        o.argv = {KESCFG_PATH};
        o.argv.insert(o.argv.end(), st.args.begin(), st.args.end());
        o.cwd = st.folder.empty() ? dir_.path() : dir_.path() + "/" + st.folder;
        o.rows = st.rows;
        o.cols = st.cols;
        o.env = environment(st);
        o.job_control = st.job_control;
        session_ = std::make_unique<PtySession>(o);
        return *session_;
    }

    // Starts on the Equipment Menu and opens the QUIT confirmation.
    PtySession& start_in_quit(const Start& st = {}) {
        PtySession& s = start(st);
        EXPECT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs))
            << dump(s);
        s.send(xterm_f(1));
        EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
            << dump(s);
        return s;
    }

    // Confirms QUIT from the confirmation and checks the clean end.
    void confirm_quit(PtySession& s) {
        s.send("\r");
        std::optional<ExitStatus> st = s.wait_exit(kWaitMs);
        ASSERT_TRUE(st.has_value()) << "still running after Enter at QUIT" << dump(s);
        EXPECT_TRUE(st->exited) << "ended by signal " << st->signal;
        EXPECT_EQ(st->code, 0);
        EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()));
        EXPECT_TRUE(left_clean(s)) << dump(s);
    }

    TempDir dir_;
    std::unique_ptr<PtySession> session_;
};

// --- The start screen ---

struct TerminalCase {
    const char* name;
    const char* term;
    const char* lang;
};

class E2eStartScreen : public KescfgRun, public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(E2eStartScreen, ShowsEquipmentMenuInLightGreyOnBlackWithCursorHidden) {
    PtySession& s = start(on_terminal(GetParam().term, GetParam().lang));
    // The prompt and the hidden cursor come last in the first paint.
    ASSERT_TRUE(s.wait_until(
        [&] { return s.row_text(kPromptRow) == kPrompt && !s.cursor_visible(); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(screen_rows(s), equipment_menu());
    EXPECT_EQ(colour_faults(s), "");
    EXPECT_TRUE(s.running());
}

INSTANTIATE_TEST_SUITE_P(Terminals, E2eStartScreen,
                         ::testing::Values(TerminalCase{"Xterm", "xterm-256color", "C.UTF-8"},
                                           TerminalCase{"LinuxConsole", "linux", "C.UTF-8"},
                                           TerminalCase{"LinuxConsoleAscii", "linux", "C"}),
                         case_name<TerminalCase>);

// --- The first menu, chosen by the command line ---

struct FirstMenuCase {
    const char* name;
    std::vector<std::string> args;
    bool file_menu;
};

class E2eFirstMenu : public KescfgRun, public ::testing::WithParamInterface<FirstMenuCase> {};

TEST_P(E2eFirstMenu, IsChosenByTheConfigurationNameAndOffersQuit) {
    const FirstMenuCase& c = GetParam();
    Rows menu = c.file_menu ? file_menu() : equipment_menu();
    Start st;
    st.args = c.args;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);
    EXPECT_EQ(colour_faults(s), "");

    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, menu, ""); }, kWaitMs)) << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");
    confirm_quit(s);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, E2eFirstMenu,
    ::testing::Values(FirstMenuCase{"NoName", {}, false},
                      FirstMenuCase{"OtherName", {"OTHER"}, true},
                      FirstMenuCase{"KestraInSmallLetters", {"kestra"}, false},
                      FirstMenuCase{"PathEndingInKestra", {"sub/MyKestra"}, false},
                      FirstMenuCase{"NameWithExtension", {"KESTRA.CFG"}, true},
                      FirstMenuCase{"ShorterThanKestra", {"KEST"}, true},
                      FirstMenuCase{"TwoNamesCountAsNone", {"OTHER", "MORE"}, false}),
    case_name<FirstMenuCase>);

// --- QUIT ---

class E2eQuit : public KescfgRun {};

TEST_F(E2eQuit, ConfirmationHighlightsQuitEditsTheInputAndEnterEndsCleanly) {
    PtySession& s = start();
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);

    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "") << "only QUIT is black on light grey";

    s.send("abc");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "ABC"); }, kWaitMs))
        << dump(s);
    s.send("\x7f");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);
    s.send("\x1b");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    s.send("xy");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "XY"); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");
    confirm_quit(s);
}

// --- F-keys as terminals send them ---

struct KeyFormCase {
    const char* name;
    const char* term;
    const char* f1;
    const char* f10;
};

class E2eFunctionKeyForms : public KescfgRun, public ::testing::WithParamInterface<KeyFormCase> {};

// NEXT on every menu starts the next pass of the menu cycle, which opens with the Equipment Menu
// or the File Menu as the configuration name in hand says; either way the keys of the next menu
// work. NEXT during the QUIT confirmation leaves it for the next menu.
TEST_P(E2eFunctionKeyForms, NextStartsTheNextPassAndQuitOpensTheConfirmation) {
    const KeyFormCase& c = GetParam();
    PtySession& s = start(on_terminal(c.term));
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);

    s.send(next_pass(c.f10));
    s.send(c.f1);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit_on_a_first_menu(s, ""); }, kWaitMs))
        << "NEXT, then QUIT" << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");

    s.send("ab");
    ASSERT_TRUE(s.wait_until([&] { return shows_quit_on_a_first_menu(s, "AB"); }, kWaitMs))
        << dump(s);
    s.send(next_pass(c.f10));
    ASSERT_TRUE(s.wait_until([&] { return shows_a_first_menu(s); }, kWaitMs))
        << "NEXT during the confirmation" << dump(s);
    EXPECT_EQ(colour_faults(s), "");
    EXPECT_TRUE(s.running());

    s.send(c.f1);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit_on_a_first_menu(s, ""); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

constexpr char kAlt1[] = {'\x1b', '1', '\0'};
constexpr char kAlt0[] = {'\x1b', '0', '\0'};

INSTANTIATE_TEST_SUITE_P(
    Terminals, E2eFunctionKeyForms,
    ::testing::Values(KeyFormCase{"Xterm", "xterm-256color", xterm_f(1), xterm_f(10)},
                      KeyFormCase{"LinuxConsole", "linux", "\x1b[[A", "\x1b[21~"},
                      KeyFormCase{"Vt220", "xterm-256color", "\x1b[11~", "\x1b[21~"},
                      KeyFormCase{"AltDigits", "xterm-256color", kAlt1, kAlt0},
                      KeyFormCase{"AltDigitsOnLinuxConsole", "linux", kAlt1, kAlt0}),
    case_name<KeyFormCase>);

// --- The menu cycle ---

struct CycleCase {
    const char* name;
    std::vector<std::string> args;
    bool file_menu;  // the menu of the first and of every later pass
};

class E2eCycle : public KescfgRun, public ::testing::WithParamInterface<CycleCase> {};

// The first menu of a later pass follows the name of the configuration that the automatic load
// used: KESTRA.CFG, or the name given.
TEST_P(E2eCycle, NextLeadsBackToTheMenuOfTheLoadedConfiguration) {
    const CycleCase& c = GetParam();
    Rows menu = c.file_menu ? file_menu() : equipment_menu();
    Start st;
    st.args = c.args;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, menu); }, kWaitMs)) << dump(s);

    s.send(next_pass(xterm_f(10)));
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit_on_a_first_menu(s, ""); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(screen_rows(s), quit_confirmation(menu, "")) << "second pass" << dump(s);
    confirm_quit(s);
}

INSTANTIATE_TEST_SUITE_P(Names, E2eCycle,
                         ::testing::Values(CycleCase{"NoName", {}, false},
                                           CycleCase{"OtherName", {"OTHER"}, true}),
                         case_name<CycleCase>);

// --- Configuration files ---

class E2eFiles : public KescfgRun {
protected:
    std::string read(const std::string& name) const {
        std::ifstream in(std::filesystem::path(dir_.path()) / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(std::filesystem::path(dir_.path()) / name, std::ios::binary) << bytes;
    }
};

// The example, copied as a DOS disk would give it (in small letters), is found by the automatic
// load; saved again unchanged it keeps every byte and no second file appears beside it.
TEST_F(E2eFiles, LoadsTheExampleAndSavesItBackByteForByte) {
    std::ifstream in(EXAMPLE_CONFIG, std::ios::binary);
    const std::string example{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    write("kestra.cfg", example);
    Start st;
    st.empty_config = false;
    PtySession& s = start(st);
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(kTitleRow) == "Equipment Menu"; }, kWaitMs))
        << dump(s);
    EXPECT_EQ(s.row_text(0), "PRINT=C:\\KESTRA\\DRV\\PD04.DRV") << dump(s);
    EXPECT_EQ(s.row_text(kPromptRow), "ENTER FUNCTION NUMBER");

    s.send(std::string(xterm_f(8)) + "\r");
    ASSERT_TRUE(
        s.wait_until([&] { return s.row_text(kPromptRow).starts_with("FILE ALREADY"); }, kWaitMs))
        << dump(s);
    s.send(" ");
    ASSERT_TRUE(
        s.wait_until([&] { return s.row_text(kPromptRow) == "ENTER FUNCTION NUMBER"; }, kWaitMs))
        << dump(s);
    EXPECT_EQ(read("kestra.cfg"), example);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir_.path()) / "KESTRA.CFG"));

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

TEST_F(E2eFiles, MissingFileIsReportedWithItsNameAndTheMenuFollows) {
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
    std::filesystem::create_directories(std::filesystem::path(dir_.path()) / "drv");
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
TEST_F(E2eWalkthrough, FirstRunFromAnEmptyFolderSavesTheChosenPrinter) {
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
    EXPECT_TRUE(s.output().starts_with(kAltSendsEsc));
    EXPECT_TRUE(s.output().ends_with(kAltGivenBack));
    EXPECT_EQ(read("work/KESTRA.CFG"), saved);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(top / "work"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"KESTRA.CFG"});
}

// --- Input that is no key ---

class E2eInput : public KescfgRun {};

TEST_F(E2eInput, LoneEscAtTheMenuChangesNothing) {
    PtySession& s = start();
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    s.send("\x1b");
    s.settle(500, 3000);
    EXPECT_TRUE(shows_menu(s, equipment_menu())) << dump(s);
    EXPECT_EQ(colour_faults(s), "");
    EXPECT_TRUE(s.running());

    s.send(xterm_f(1));
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << "F1 after a lone Esc" << dump(s);
    confirm_quit(s);
}

struct GarbageCase {
    const char* name;
    const char* bytes;
};

class E2eGarbageInput : public KescfgRun, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(E2eGarbageInput, TypesNothingAndBreaksNothing) {
    const std::string garbage = GetParam().bytes;
    PtySession& s = start();
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);

    // At the menu: the next F-key still opens the confirmation, on an unchanged menu.
    s.send(garbage);
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");

    // In the input line: nothing is typed, and the next character lands alone.
    s.send(garbage);
    s.send("z");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "Z"); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");
    confirm_quit(s);
}

INSTANTIATE_TEST_SUITE_P(Sequences, E2eGarbageInput,
                         ::testing::Values(GarbageCase{"UnknownVt220Key", "\x1b[99;99~"},
                                           GarbageCase{"WindowTitle", "\x1b]0;title\x07"},
                                           GarbageCase{"StringWithTerminator", "\x1bP1$r0m\x1b\\"},
                                           GarbageCase{"PrivateCsi", "\x1b[?1;2c"},
                                           GarbageCase{"CsiWithIntermediate", "\x1b[2 q"},
                                           GarbageCase{"LoneContinuationByte", "\x80"},
                                           GarbageCase{"ByteFF", "\xff"},
                                           GarbageCase{"OverlongSlash", "\xc0\xaf"},
                                           GarbageCase{"Surrogate", "\xed\xa0\x80"},
                                           GarbageCase{"CharacterOutsideCodePage", "\xe2\x82\xbf"}),
                         case_name<GarbageCase>);

// --- Ways to end ---

struct EndCase {
    const char* name;
    bool in_quit;     // while the QUIT confirmation waits for input
    const char* key;  // typed, or nullptr
    int sig;          // sent, when no key
};

class E2eEnding : public KescfgRun, public ::testing::WithParamInterface<EndCase> {};

TEST_P(E2eEnding, RestoresTheTerminal) {
    const EndCase& c = GetParam();
    PtySession& s = c.in_quit ? start_in_quit() : start();
    ASSERT_TRUE(s.wait_until(
        [&] {
            return c.in_quit ? shows_quit(s, equipment_menu(), "")
                             : shows_menu(s, equipment_menu());
        },
        kWaitMs))
        << dump(s);
    if (c.in_quit) {
        s.send("ab");
        ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
            << dump(s);
    }

    if (c.key != nullptr) {
        s.send(c.key);
    } else {
        s.signal(c.sig);
    }
    std::optional<ExitStatus> st = s.wait_exit(kWaitMs);
    ASSERT_TRUE(st.has_value()) << "still running" << dump(s);
    if (c.key != nullptr) {
        EXPECT_TRUE(st->exited) << "ended by signal " << st->signal;
        EXPECT_EQ(st->code, 1) << "Ctrl-Break ends with exit code 1";
    } else {
        bool by_the_signal = !st->exited && st->signal == c.sig;
        bool with_failure = st->exited && st->code != 0;
        EXPECT_TRUE(by_the_signal || with_failure)
            << "exited " << st->exited << " code " << st->code << " signal " << st->signal;
    }
    EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()));
    EXPECT_TRUE(left_clean(s)) << dump(s);
    EXPECT_TRUE(s.output().ends_with(kAltGivenBack));
}

INSTANTIATE_TEST_SUITE_P(Ends, E2eEnding,
                         ::testing::Values(EndCase{"CtrlCAtMenu", false, "\x03", 0},
                                           EndCase{"CtrlCDuringQuitInput", true, "\x03", 0},
                                           EndCase{"SigtermAtMenu", false, nullptr, SIGTERM},
                                           EndCase{"SigtermDuringQuitInput", true, nullptr,
                                                   SIGTERM},
                                           EndCase{"SighupAtMenu", false, nullptr, SIGHUP}),
                         case_name<EndCase>);

// --- Terminal size ---

class E2eTerminalSize : public KescfgRun {};

// The rows that hold text.
Rows text_rows(const PtySession& s, int rows) {
    Rows out;
    for (int r = 0; r < rows; ++r) {
        if (!s.row_text(r).empty()) out.push_back(s.row_text(r));
    }
    return out;
}

bool asks_for_bigger_terminal(const PtySession& s, int rows) {
    Rows text = text_rows(s, rows);
    return text.size() == 1 && text[0].find("80") != std::string::npos &&
           text[0].find("25") != std::string::npos;
}

TEST_F(E2eTerminalSize, SmallTerminalAsksForABiggerOneAndAResizeShowsTheMenu) {
    PtySession& s = start(sized(20, 60));
    ASSERT_TRUE(s.wait_until([&] { return asks_for_bigger_terminal(s, 20); }, kWaitMs))
        << dump(s, 20);
    EXPECT_TRUE(s.running());

    s.resize(kRows, kCols);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    EXPECT_EQ(colour_faults(s), "");

    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

TEST_F(E2eTerminalSize, NarrowTerminalShowsTheWholeRequestWrapped) {
    PtySession& s = start(sized(12, 24));
    const Rows wrapped = {"Please make this", "terminal at least 80", "columns by 25 rows."};
    ASSERT_TRUE(s.wait_until([&] { return text_rows(s, 12) == wrapped; }, kWaitMs)) << dump(s, 12);

    s.resize(2, 24);
    const Rows shorter = {"Make the terminal at", "least 80 x 25."};
    ASSERT_TRUE(s.wait_until([&] { return text_rows(s, 2) == shorter; }, kWaitMs)) << dump(s, 2);

    s.resize(kRows, kCols);
    ASSERT_TRUE(s.wait_until([&] { return shows_menu(s, equipment_menu()); }, kWaitMs)) << dump(s);
    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), ""); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

TEST_F(E2eTerminalSize, ShrinkingAndGrowingBackShowsTheScreenAsItWas) {
    PtySession& s = start_in_quit();
    s.send("ab");
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);

    s.resize(24, 70);
    ASSERT_TRUE(s.wait_until([&] { return asks_for_bigger_terminal(s, 24); }, kWaitMs))
        << dump(s, 24);
    s.resize(kRows, kCols);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");

    s.send("c");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "ABC"); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

TEST_F(E2eTerminalSize, BiggerTerminalShowsTheScreenAtTheTopLeft) {
    constexpr int kBigRows = 30;
    constexpr int kBigCols = 100;
    PtySession& s = start(sized(kBigRows, kBigCols));
    // Whole rows of the terminal, so that text beyond column 80 or row 25 would show.
    Rows menu = equipment_menu();
    menu.resize(kBigRows);
    ASSERT_TRUE(s.wait_until(
        [&] { return screen_rows(s, kBigRows) == menu && !s.cursor_visible(); }, kWaitMs))
        << dump(s, kBigRows);
    EXPECT_EQ(colour_faults(s), "");

    s.send(xterm_f(1));
    ASSERT_TRUE(s.wait_until(
        [&] {
            return is_highlight(s.cell(kLabelRow1, 0)) && s.cursor_visible() &&
                   s.cursor_row() == kInputRow && s.cursor_col() == 0;
        },
        kWaitMs))
        << dump(s, kBigRows);
    EXPECT_EQ(screen_rows(s), quit_confirmation(equipment_menu(), ""));
    EXPECT_EQ(colour_faults(s, true), "");

    s.send("\r");
    std::optional<ExitStatus> st = s.wait_exit(kWaitMs);
    ASSERT_TRUE(st.has_value()) << dump(s, kBigRows);
    EXPECT_TRUE(st->exited && st->code == 0);
    EXPECT_TRUE(blank(s, kBigRows, kBigCols)) << dump(s, kBigRows);
    EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()));
}

// --- Suspend and resume ---

struct SuspendCase {
    const char* name;
    bool typed;  // Ctrl-Z typed at the terminal, or SIGTSTP sent
};

class E2eSuspend : public KescfgRun, public ::testing::WithParamInterface<SuspendCase> {};

TEST_P(E2eSuspend, StopsWithTheTerminalRestoredAndResumesWhereItWas) {
    Start st;
    st.job_control = true;
    PtySession& s = start_in_quit(st);
    s.send("ab");
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << dump(s);

    if (GetParam().typed) {
        s.send("\x1a");
    } else {
        s.signal(SIGTSTP);
    }
    ASSERT_TRUE(s.wait_until([&] { return s.stopped(); }, kWaitMs)) << "not stopped" << dump(s);
    EXPECT_TRUE(s.wait_until([&] { return left_clean(s); }, kWaitMs))
        << "the shell gets a clean screen" << dump(s);
    EXPECT_TRUE(same_settings(s.initial_settings(), s.settings()))
        << "the shell gets the terminal settings back";

    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "AB"); }, kWaitMs))
        << "repainted after resume" << dump(s);
    EXPECT_EQ(colour_faults(s, true), "");
    termios now = s.settings();
    EXPECT_EQ(now.c_lflag & static_cast<tcflag_t>(ICANON | ECHO), 0u) << "raw again";

    s.send("c");
    EXPECT_TRUE(s.wait_until([&] { return shows_quit(s, equipment_menu(), "ABC"); }, kWaitMs))
        << dump(s);
    confirm_quit(s);
}

INSTANTIATE_TEST_SUITE_P(Ways, E2eSuspend,
                         ::testing::Values(SuspendCase{"CtrlZ", true},
                                           SuspendCase{"Sigtstp", false}),
                         case_name<SuspendCase>);

// --- Refusal to start ---

struct RefusalCase {
    const char* name;
    const char* term;  // empty: no TERM
    bool stdin_terminal;
    bool stdout_terminal;
};

class E2eRefusal : public ::testing::TestWithParam<RefusalCase> {};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs kescfg with the arguments, the environment and the standard files that actions set up,
// and waits for its end: its wait status, or nothing when it had not ended after kWaitMs (it is
// killed then).
std::optional<int> run_to_end(std::vector<std::string> args, std::vector<std::string> env,
                              const posix_spawn_file_actions_t& actions) {
    args.insert(args.begin(), KESCFG_PATH);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        throw std::runtime_error("cannot start kescfg");
    }
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

// Runs kescfg with its standard files as the case says (stderr always to a file), so that what
// it refuses on is exactly the one thing the case changes.
TEST_P(E2eRefusal, ExitsWithCodeOneAndOneLineOnStderr) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    const std::string out_path = dir.path() + "/stdout";
    const std::string err_path = dir.path() + "/stderr";

    int master = -1;
    int slave = -1;
    winsize ws{};
    ws.ws_row = kRows;
    ws.ws_col = kCols;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    termios before{};
    tcgetattr(slave, &before);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (c.stdin_terminal) {
        posix_spawn_file_actions_adddup2(&actions, slave, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    if (c.stdout_terminal) {
        posix_spawn_file_actions_adddup2(&actions, slave, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    std::optional<int> status = run_to_end({}, environment(on_terminal(c.term)), actions);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_TRUE(status) << "kescfg started instead of refusing";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);

    std::string err = read_file(err_path);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(!err.empty() && err.back() == '\n') << err;
    if (!c.stdout_terminal) {
        EXPECT_EQ(read_file(out_path), "");
    }

    // Nothing reaches the terminal, and its settings stay as they were.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    pollfd p{master, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 200), 0) << "output on the terminal";
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_TRUE(same_settings(before, after));
    close(master);
    close(slave);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, E2eRefusal,
    ::testing::Values(RefusalCase{"DumbTerminal", "dumb", true, true},
                      RefusalCase{"NoTerm", "", true, true},
                      RefusalCase{"StdoutToFile", "xterm-256color", true, false},
                      RefusalCase{"StdinFromDevNull", "xterm-256color", false, true}),
    case_name<RefusalCase>);

// --- Help and version ---

// As the sole argument, --help and --version print on standard output and end, with no
// terminal: standard input and output are files, and nothing is loaded or drawn.
TEST(E2eCommandLine, HelpAndVersionNeedNoTerminalAndStartNothing) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string first_line;  // of standard output
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: kescfg [NAME]"},
        {{"--version"}, 0, "kescfg (kestra-setup) " KES_VERSION},
        // Beside another argument the command line counts as none: the editor would start,
        // and refuses, as standard input is no terminal.
        {{"--help", "x"}, 1, ""},
        {{"--version", "--help"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        TempDir dir;
        const std::string out_path = dir.path() + "/stdout";
        const std::string err_path = dir.path() + "/stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::optional<int> status = run_to_end(c.args, environment(Start{}), actions);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_TRUE(status);
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), c.code);

        std::string out = read_file(out_path);
        std::string err = read_file(err_path);
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << "terminal control sent";
        if (c.code == 0) {
            EXPECT_EQ(out.substr(0, out.find('\n')), c.first_line);
            EXPECT_EQ(err, "");
            std::istringstream lines(out);
            for (std::string line; std::getline(lines, line);) {
                EXPECT_LE(line.size(), 79u) << line;
            }
        } else {
            EXPECT_EQ(out, "");
            EXPECT_NE(err.find("not a terminal"), std::string::npos) << err;
        }
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            (void)entry;
            ++files;
        }
        EXPECT_EQ(files, 2u) << "only the two output files";
    }
}

}  // namespace
}  // namespace e2e
