/*
 * Checks the drive map in two stages. The table tests hand map text straight to the readers and
 * compare both the fault and the drives that came out mapped, since entries ahead of a fault stay
 * in the map. The LoadDriveMap tests write real files below a temporary home and run the whole
 * load, in which the variable is laid over the file. mapped() turns a map into one line of text,
 * so that a case can state the full result.
 */
#include "platform/drive_map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr char kHome[] = "/home/ann";
const Charset kUtf8(Charset::Kind::kUtf8);

// The drives that the map maps, in letter order, as "A=/folder;C=/other".
std::string mapped(const DriveMap& map) {
    std::string out;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // The braces make a text of two characters, such as "A:", the shortest name folder_of
        // accepts; parentheses would give 65 colons for A.
        if (const std::string* folder = map.folder_of(std::string{letter, ':'})) {
            if (!out.empty()) out += ';';
            out += std::string{letter, '='} + *folder;
        }
    }
    return out;
}

struct Case {
    const char* text;
    std::string map;  // what was mapped, as mapped() gives it
    std::string fault;
};

TEST(DriveMap, ReadsTheLinesOfAMapFile) {
    const Case cases[] = {
        {"C: /srv/kestra/c\n", "C=/srv/kestra/c", ""},
        // Either letter case, no blank after the colon, blanks around, CR LF and no last line
        // end, comments and empty lines.
        {"# the drives\n\n  a:/media/floppy  \r\nc:\t/srv/kestra/c",
         "A=/media/floppy;C=/srv/kestra/c", ""},
        {"D: /srv/My Drawings\n", "D=/srv/My Drawings", ""},
        {"C: ~/kestra\nH: ~\n", "C=/home/ann/kestra;H=/home/ann", ""},
        {"", "", ""},
        {"C: /srv\nQQ\n", "C=/srv",
         "drives:2: expected a drive letter, a colon and a folder, as in C: /srv/kestra/c"},
        {"1: /srv\n", "",
         "drives:1: expected a drive letter, a colon and a folder, as in C: /srv/kestra/c"},
        {"C /srv\n", "",
         "drives:1: expected a drive letter, a colon and a folder, as in C: /srv/kestra/c"},
        {"\n\nC:   \n", "", "drives:3: no folder after C:"},
        {"C: srv/kestra\n", "",
         "drives:1: the folder of drive C must be absolute: start it with / or ~/"},
        {"C: ~ann/kestra\n", "",
         "drives:1: the folder of drive C must be absolute: start it with / or ~/"},
        {"C: /srv/a\nA: /media\nc: /srv/b\n", "A=/media;C=/srv/a",
         "drives:3: drive C is mapped twice, in lines 1 and 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DriveMap map;
        EXPECT_EQ(read_drive_lines(c.text, "drives", kHome, kUtf8, map), c.fault);
        EXPECT_EQ(mapped(map), c.map);
    }
    DriveMap map;
    // The length is given because a text made from the literal alone would end at the NUL; the 10
    // bytes take in the NUL, the x and the line end.
    EXPECT_EQ(read_drive_lines(std::string("C: /srv\0x\n", 10), "drives", kHome, kUtf8, map),
              "drives:1: the folder of drive C holds a NUL byte");
    EXPECT_EQ(read_drive_lines("C: ~/kestra\n", "drives", nullptr, kUtf8, map),
              "drives:1: the folder of drive C starts with ~, but HOME is not set");
    // The file's name as messages show what comes from outside.
    EXPECT_EQ(read_drive_lines("QQ\n", "/x\x1b[2J\xc2\x9b/drives", kHome, kUtf8, map),
              "/x\\x1b[2J\\xc2\\x9b/drives:1: expected a drive letter, a colon and a folder, as "
              "in C: /srv/kestra/c");
}

TEST(DriveMap, ReadsTheEntriesOfTheVariableOverTheMap) {
    const Case cases[] = {
        {"C=/srv/kestra/c;A=/media/floppy", "A=/media/floppy;C=/srv/kestra/c;D=/old/d", ""},
        {" c=  /srv/kestra/c ; ;", "C=/srv/kestra/c;D=/old/d", ""},
        {"D=~/d", "D=/home/ann/d", ""},
        // An empty folder leaves the drive unmapped.
        {"D=", "", ""},
        {"", "D=/old/d", ""},
        {"C=/srv;Q/x", "C=/srv;D=/old/d",
         "KESTRA_DRIVES: \"Q/x\": expected a drive letter, \"=\" and a folder, as in "
         "C=/srv/kestra/c"},
        {"C:/srv", "D=/old/d",
         "KESTRA_DRIVES: \"C:/srv\": expected a drive letter, \"=\" and a folder, as in "
         "C=/srv/kestra/c"},
        {"C=srv", "D=/old/d",
         "KESTRA_DRIVES: \"C=srv\": the folder of drive C must be absolute: start it with / or ~/"},
        {"C=/a;D=/b;c=/d", "C=/a;D=/b",
         "KESTRA_DRIVES: \"c=/d\": drive C is mapped twice, in entries 1 and 3"},
        // A message is one line, without control characters.
        {"\x1b[2J\nC", "D=/old/d",
         "KESTRA_DRIVES: \"\\x1b[2J\\x0aC\": expected a drive letter, \"=\" and a folder, as in "
         "C=/srv/kestra/c"},
        {"C=\xc2\x9b", "D=/old/d",
         "KESTRA_DRIVES: \"C=\\xc2\\x9b\": the folder of drive C must be absolute: start it with / "
         "or ~/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DriveMap map;
        // Stands for what the file mapped before. D=/b over it is no second mapping, because
        // duplicates are counted within one read only; "D=" clears it, and a case that does not
        // mention D must leave it as it was.
        map.map('D', "/old/d");
        EXPECT_EQ(read_drive_entries(c.text, kHome, kUtf8, map), c.fault);
        EXPECT_EQ(mapped(map), c.map);
    }
}

TEST(DriveMap, NamesWithAMappedDriveLetterHaveTheDrivesFolder) {
    DriveMap map;
    map.map('c', "/srv/kestra/c");
    for (const char* name : {"C:\\KESTRA", "c:KESTRA", "C:"}) {
        ASSERT_NE(map.folder_of(name), nullptr) << name;
        EXPECT_EQ(*map.folder_of(name), "/srv/kestra/c") << name;
    }
    // Each name is stopped by a check in folder_of: A has no folder, "C" is shorter than two
    // characters, 1 is no letter, and in the other three the second character is not a colon.
    for (const char* name : {"A:\\KESTRA", "KESTRA", "C", "\\C:\\KESTRA", ":C", "1:KESTRA"})
        EXPECT_EQ(map.folder_of(name), nullptr) << name;
}

TEST(DriveMap, AMissingFolderIsNamedWithItsDrive) {
    DriveMap map;
    map.map('C', "/srv/kestra/c");
    map.map('E', "/media/\x1b[2Jusb");
    struct Named {
        const char* name;
        std::string text;
    };
    const Named cases[] = {
        {"C:\\KESTRA\\DRV\\PD04.DRV", "drive C: is mapped to /srv/kestra/c, which is not there"},
        {"c:KESTRA", "drive C: is mapped to /srv/kestra/c, which is not there"},
        {"E:\\X", "drive E: is mapped to /media/\\x1b[2Jusb, which is not there"},
        {"D:\\X", ""},
        {"KESTRA", ""},
    };
    for (const Named& c : cases)
        EXPECT_EQ(map.missing_folder_text(c.name, kUtf8), c.text) << c.name;
}

TEST(DriveMap, FileIsInTheUsersConfigurationFolder) {
    EXPECT_EQ(drive_file_path("/xdg", kHome), "/xdg/kestra/drives");
    // XDG_CONFIG_HOME counts only when it holds an absolute folder.
    EXPECT_EQ(drive_file_path("", kHome), "/home/ann/.config/kestra/drives");
    EXPECT_EQ(drive_file_path("xdg", kHome), "/home/ann/.config/kestra/drives");
    EXPECT_EQ(drive_file_path(nullptr, kHome), "/home/ann/.config/kestra/drives");
    EXPECT_EQ(drive_file_path(nullptr, nullptr), "");
}

// googletest builds a new object for each test, so home_ is made anew and a test that needs a map
// file writes it first.
class LoadDriveMap : public ::testing::Test {
protected:
    void write_file(const std::string& text) {
        fs::create_directories(config() / "kestra");
        // The stream is a temporary, so the file is flushed and closed before load() reads it.
        // Opening it this way empties an older file, which lets one test write several maps in
        // turn.
        std::ofstream(config() / "kestra/drives", std::ios::binary) << text;
    }
    fs::path config() const { return home_.path() / ".config"; }
    std::string file() const { return (config() / "kestra/drives").string(); }
    LoadedDrives load(const char* variable) {
        // XDG_CONFIG_HOME is passed as not set, so the path falls back to .config below the home,
        // where write_file puts the map.
        return load_drive_map({nullptr, home_.path().c_str(), variable}, kUtf8);
    }

    support::TempFolder home_{"kestra-home"};
};

TEST_F(LoadDriveMap, TheVariableReplacesTheFilesLettersOneByOne) {
    write_file("A: /media/floppy\nC: /srv/kestra/c\nD: ~/d\n");
    // One letter for each outcome: A comes from the file alone, C is replaced, D is unmapped by
    // its empty folder and E is added.
    LoadedDrives loaded = load("C=/mnt/c;D=;E=/mnt/e");
    EXPECT_EQ(loaded.fault, "");
    EXPECT_EQ(mapped(loaded.map), "A=/media/floppy;C=/mnt/c;E=/mnt/e");

    loaded = load(nullptr);
    EXPECT_EQ(loaded.fault, "");
    EXPECT_EQ(mapped(loaded.map),
              "A=/media/floppy;C=/srv/kestra/c;D=" + home_.path().string() + "/d");
}

TEST_F(LoadDriveMap, NoFileIsAnEmptyOne) {
    LoadedDrives loaded = load("C=/srv");
    EXPECT_EQ(loaded.fault, "");
    EXPECT_EQ(mapped(loaded.map), "C=/srv");
    EXPECT_EQ(mapped(load(nullptr).map), "");
}

TEST_F(LoadDriveMap, FaultsSayWhere) {
    write_file("C: /srv\nC: /mnt\n");
    EXPECT_EQ(load(nullptr).fault, file() + ":2: drive C is mapped twice, in lines 1 and 2");
    // The file's fault comes first; the variable cannot mend it.
    EXPECT_EQ(load("C=/ok").fault, file() + ":2: drive C is mapped twice, in lines 1 and 2");

    write_file("C: /srv\n");
    EXPECT_EQ(
        load("C=x").fault,
        "KESTRA_DRIVES: \"C=x\": the folder of drive C must be absolute: start it with / or ~/");

    // One byte over the limit of 65536. The reader asks for up to 65537 bytes, so it can tell this
    // file from one that just fits. The text is a single comment line, so only its size can be at
    // fault.
    write_file(std::string(64 * 1024 + 1, '#'));
    EXPECT_EQ(load(nullptr).fault, file() + ": longer than 65536 bytes");

    fs::remove(file());
    fs::create_directory(file());
    EXPECT_EQ(load(nullptr).fault, file() + ": not a regular file");
}

TEST_F(LoadDriveMap, AFifoInTheFilesPlaceDoesNotHang) {
    fs::create_directories(config() / "kestra");
    // Nothing opens this FIFO for writing, so a plain blocking open for reading would wait
    // forever. The call is asserted because without the FIFO the load would find no file and
    // report no fault.
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    EXPECT_EQ(load(nullptr).fault, file() + ": not a regular file");
}

}  // namespace
}  // namespace platform
