#include "platform/terminfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace platform::terminfo {
namespace {

namespace fs = std::filesystem;

void put_short(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// A compiled entry with the given names, 30 booleans of which only bce may be set, and nothing
// else.
std::string entry(const std::string& names, bool bce, int magic = 0432) {
    constexpr int kBooleans = 30;
    std::string out;
    put_short(out, magic);
    put_short(out, static_cast<int>(names.size()) + 1);
    put_short(out, kBooleans);
    for (int i = 0; i < 3; ++i) put_short(out, 0);
    out += names;
    out += '\0';
    for (int i = 0; i < kBooleans; ++i) out += (i == kBackColorErase && bce) ? '\1' : '\0';
    return out;
}

void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

bool bce_of(const std::optional<std::vector<bool>>& booleans) {
    return booleans && booleans->size() > kBackColorErase && (*booleans)[kBackColorErase];
}

TEST(TerminfoTest, ReadsBooleansOfBothFormatsRefusesNonEntries) {
    struct Case {
        const char* what;
        std::string bytes;
        bool parsed;
        bool bce;
    };
    std::string cut = entry("cut|cut short", true);
    cut.resize(cut.size() - 5);
    std::string no_names = entry("x", true);
    no_names[2] = 0;
    no_names[3] = 0;
    std::string negative = entry("x", true);
    negative[5] = '\xff';
    const Case cases[] = {
        {"16-bit with bce", entry("a|one", true), true, true},
        {"16-bit without", entry("a|one", false), true, false},
        {"32-bit with bce", entry("b|two", true, 01036), true, true},
        {"other magic", entry("c|three", true, 0x1234), false, false},
        {"booleans cut short", cut, false, false},
        {"no names", no_names, false, false},
        {"negative count", negative, false, false},
        {"header only", entry("d", true).substr(0, 11), false, false},
        {"empty", "", false, false},
    };
    for (const Case& c : cases) {
        std::optional<std::vector<bool>> booleans = parse_booleans(c.bytes);
        EXPECT_EQ(booleans.has_value(), c.parsed) << c.what;
        EXPECT_EQ(bce_of(booleans), c.bce) << c.what;
    }
}

TEST(TerminfoTest, SearchesTheFoldersInOrder) {
    using Folders = std::vector<std::string>;
    const Folders system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
    auto then_system = [&](Folders first) {
        first.insert(first.end(), system.begin(), system.end());
        return first;
    };
    EXPECT_EQ(search_folders(nullptr, nullptr, nullptr), system);
    EXPECT_EQ(search_folders("", "", ""), system);
    EXPECT_EQ(search_folders("/t", "/home/u", nullptr), then_system({"/t", "/home/u/.terminfo"}));
    EXPECT_EQ(search_folders(nullptr, nullptr, "/a:/b"), then_system({"/a", "/b"}));
    // An empty folder in the list stands for the system's, searched where it stands.
    EXPECT_EQ(
        search_folders(nullptr, nullptr, "/a::/b"),
        then_system(Folders{"/a", "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/b"}));
}

TEST(TerminfoTest, EraseFillsBackgroundWhereEntryOrTmuxSaysSo) {
    support::TempFolder dir("terminfo");
    const std::string folder = dir.path().string();
    write_file(dir.path() / "w" / "withbce", entry("withbce|fills erased cells", true));
    write_file(dir.path() / "n" / "nobce", entry("nobce|erases to the default", false));
    write_file(dir.path() / "68" / "hexbce", entry("hexbce|in a folder named in hex", true));
    write_file(dir.path() / "b" / "broken", "not an entry");
    write_file(dir.path() / "withbce", entry("outside|a file beside the folders", true));

    struct Case {
        const char* term;
        bool tmux;
        bool screen;
        bool fills;
    };
    const Case cases[] = {
        {"withbce", false, false, true},    {"nobce", false, false, false},
        {"hexbce", false, false, true},     {"broken", false, false, false},
        {"unknown", false, false, false},   {nullptr, false, false, false},
        {"", false, false, false},          {"nobce", true, false, true},
        {"unknown", true, false, true},     {"withbce", false, true, false},
        {"withbce", true, true, false},     {"../withbce", false, false, false},
        {"w/withbce", false, false, false}, {"..", false, false, false},
    };
    for (const Case& c : cases) {
        Surroundings where{c.term, c.tmux, c.screen};
        EXPECT_EQ(erase_fills_background(where, {folder}), c.fills)
            << (c.term ? c.term : "(no TERM)") << " tmux " << c.tmux << " screen " << c.screen;
    }
}

// Only the first 32 KiB of a file are read, whatever its size, and in more than one read.
TEST(TerminfoTest, ReadsTheFirst32KiBOfAnEntryFile) {
    support::TempFolder dir("terminfo");
    struct Case {
        const char* what;
        std::size_t names;  // bytes of the names before the booleans, the NUL included
        std::size_t after;  // bytes after the booleans
        bool found;
    };
    const Case cases[] = {
        {"booleans across the first 4 KiB", 4090, 0, true},
        {"followed by 64 KiB", 20, 65536, true},
        {"booleans end at 32 KiB", 32768 - 12 - 30, 100, true},
        {"booleans end past 32 KiB", 32768 - 12 - 29, 0, false},
    };
    for (const Case& c : cases) {
        std::string bytes = entry(std::string(c.names - 1, 'n'), true) + std::string(c.after, 'x');
        ASSERT_TRUE(bce_of(parse_booleans(bytes))) << c.what;
        write_file(dir.path() / "b" / "big", bytes);
        EXPECT_EQ(bce_of(read_booleans("big", {dir.path().string()})), c.found) << c.what;
    }
}

// A read may give less than the file holds so far: a pipe gives what has been written to it.
TEST(TerminfoTest, ReadsOnAfterAShortRead) {
    support::TempFolder dir("terminfo");
    fs::create_directories(dir.path() / "p");
    const std::string fifo = (dir.path() / "p" / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Open for reading and writing, the pipe opens at once and counts a writer.
    int fd = open(fifo.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    const std::string bytes = entry("pipe|read in two parts", true);
    const std::size_t first = bytes.size() - 30;  // the header and names, not the booleans
    ASSERT_EQ(write(fd, bytes.data(), first), static_cast<ssize_t>(first));
    std::atomic<bool> done = false;
    std::thread writer([&] {
        // The booleans follow once the first part has been read, so that it came in a read of
        // its own; or once the lookup has ended without reading it.
        int unread = 1;
        while (!done && ioctl(fd, FIONREAD, &unread) == 0 && unread > 0) std::this_thread::yield();
        [[maybe_unused]] ssize_t n = write(fd, bytes.data() + first, bytes.size() - first);
        close(fd);
    });
    bool fills = bce_of(read_booleans("pipe", {dir.path().string()}));
    done = true;
    writer.join();
    EXPECT_TRUE(fills);
}

// Runs a command and gives what it printed.
std::string output_of(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string out;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
    return out;
}

// Every entry the system has, read here and by ncurses's own infocmp, says the same about bce.
TEST(TerminfoTest, AgreesWithInfocmpOnEveryInstalledEntry) {
    if (output_of("command -v infocmp").empty()) GTEST_SKIP() << "infocmp is not installed";
    int compared = 0;
    for (const char* folder : {"/lib/terminfo", "/usr/share/terminfo", "/etc/terminfo"}) {
        std::error_code ec;
        for (const auto& file : fs::recursive_directory_iterator(folder, ec)) {
            if (!file.is_regular_file()) continue;
            std::string name = file.path().filename().string();
            if (name.find_first_of("'\\\"$` ") != std::string::npos) continue;
            std::string told =
                output_of("infocmp -1 -A '" + std::string(folder) + "' '" + name + "' 2>/dev/null");
            if (told.empty()) continue;
            bool ours = bce_of(read_booleans(name, {folder}));
            EXPECT_EQ(ours, told.find("\tbce,") != std::string::npos) << folder << " " << name;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0) << "no terminfo entry found to compare";
}

// The terminals this program is used in most, as Debian's basic entries describe them.
TEST(TerminfoTest, KnowsTheCommonTerminals) {
    std::vector<std::string> system = search_folders(nullptr, nullptr, nullptr);
    struct Case {
        const char* term;
        bool fills;
    };
    for (const Case& c :
         {Case{"xterm-256color", true}, Case{"linux", true}, Case{"screen", false},
          Case{"screen-256color", false}, Case{"tmux-256color", false}, Case{"vt100", false}}) {
        if (!read_booleans(c.term, system)) {
            ADD_FAILURE() << "no terminfo entry for " << c.term << " (Debian's ncurses-base)";
            continue;
        }
        EXPECT_EQ(erase_fills_background({c.term, false, false}, system), c.fills) << c.term;
    }
}

}  // namespace
}  // namespace platform::terminfo
