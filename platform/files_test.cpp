#include "platform/files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/text_mode.h"
#include "platform/video.h"
#include "tests/support/failing_calls.h"
#include "tests/support/held_lock.h"
#include "tests/support/read_file.h"
#include "tests/support/scripted.h"
#include "tests/support/work_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using Outcome = Files::Outcome;

// The user that permission tests run as when the tests run as root, who may write anything.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Counts the reads of file contents, and can make reads fail from a given call on.
struct CountingCalls : FileCalls {
    int reads = 0;
    std::size_t bytes = 0;
    int fail_from = 0;  // the first read that fails, counted from 1; 0 for none
    int error = 0;

    std::ptrdiff_t read(FileHandle fd, void* buf, std::size_t n) override {
        ++reads;
        if (fail_from != 0 && reads >= fail_from) {
            // Fails once, so that a retried call would succeed.
            fail_from = 0;
            errno = error;
            return -1;
        }
        std::ptrdiff_t got = FileCalls::read(fd, buf, n);
        if (got > 0) bytes += static_cast<std::size_t>(got);
        return got;
    }
};

// Another process for temporary file names to point at: one that runs while the object lives,
// or one that has ended already and has been waited for.
class OtherProcess {
public:
    explicit OtherProcess(bool running) : running_(running) {
        pid_ = ::fork();
        if (pid_ == 0) {
            while (running) ::pause();
            ::_exit(0);
        }
        if (!running_) ::waitpid(pid_, nullptr, 0);
    }
    ~OtherProcess() {
        if (!running_ || pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    std::string pid() const { return std::to_string(pid_); }

private:
    bool running_;
    pid_t pid_;
};

// Creates the entries in the working directory: a name ending in '/' is a directory, any other
// a file, with its directories.
void create(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        fs::path p = entry;
        if (entry.ends_with('/')) {
            fs::create_directories(p);
        } else {
            if (p.has_parent_path()) fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << "x";
        }
    }
}

// Every name under the working directory, as relative paths, sorted; links are not followed.
std::vector<std::string> tree() {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator("."))
        found.push_back(entry.path().lexically_relative(".").string());
    std::sort(found.begin(), found.end());
    return found;
}

std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return static_cast<mode_t>(-1);
    return st.st_mode & 07777;
}

// Runs body in a child process, as the unprivileged user when the tests run as root, and gives
// the child's exit code, or minus the signal that ended it. 255 means that the switch to the
// other user failed.
int in_child(bool unprivileged, const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (unprivileged && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0 ||
                ::geteuid() != kNobody)
                ::_exit(255);
        }
        ::_exit(body());
    }
    if (pid < 0) return -1000;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1001;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// An outcome packed into an exit code, so that a child can report it (errors up to 49).
int packed(Outcome o) {
    return static_cast<int>(o.stage) * 50 + std::min(o.error, 49);
}
Outcome unpacked(int code) {
    return {static_cast<Outcome::Stage>(code / 50), code % 50};
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Runs body in a child process with mounts of its own, as root; gives the child's exit code,
// or nothing when the system gives it no mounts of its own.
std::optional<int> with_own_mounts(const std::function<int()>& body) {
    if (::geteuid() != 0) return std::nullopt;
    int code = in_child(false, [&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return 254;
        return body();
    });
    if (code == 254) return std::nullopt;
    return code;
}

class FilesTest : public ::testing::Test {
protected:
    Video video;
    ScriptedKeyboard keyboard;
    Dos dos{video, keyboard};
    Files files{dos};
    WorkDir dir;
};

TEST_F(FilesTest, DosPathFindsEachComponentWhateverItsLetterCase) {
    struct Case {
        std::vector<std::string> entries;
        std::string name;
        std::string path;
        bool absolute = false;  // both taken below the work directory's absolute path
    };
    // All 64 spellings of a name: the order of a directory rarely gives the first one first.
    std::vector<std::string> every_spelling;
    for (unsigned bits = 0; bits < 64; ++bits) {
        std::string name = "kestra";
        for (unsigned i = 0; i < 6; ++i) {
            if (bits & (1u << i)) name[i] = static_cast<char>(name[i] - 'a' + 'A');
        }
        every_spelling.push_back(name + ".cfg");
    }
    const Case cases[] = {
        {{"Sub/Kestra.cfg"}, "SUB\\KESTRA.CFG", "Sub/Kestra.cfg"},
        {{"Sub/Kestra.cfg"}, "Sub\\Kestra.cfg", "Sub/Kestra.cfg"},
        // The exact spelling is taken where it exists, though another one sorts first.
        {{"KESTRA.CFG", "kestra.cfg"}, "kestra.cfg", "kestra.cfg"},
        {{"KESTRA.CFG", "kestra.cfg"}, "KESTRA.CFG", "KESTRA.CFG"},
        // Of several others, the first by byte order, in whatever order they were made.
        {{"kESTRA.CFG", "Kestra.cfg", "KeStRa.CfG"}, "KESTRA.cfg", "KeStRa.CfG"},
        {{"KeStRa.CfG", "Kestra.cfg", "kESTRA.CFG"}, "KESTRA.cfg", "KeStRa.CfG"},
        {every_spelling, "kestra.CFG", "KESTRA.cfg"},
        {{"sub/a", "SUB/b"}, "Sub\\B", "SUB/b"},
        // A new file keeps its spelling; the directories on its way have theirs.
        {{"Sub/"}, "SUB\\New.Cfg", "Sub/New.Cfg"},
        {{"Sub/Kestra.cfg"}, "sub\\Kestra.cfgx", "Sub/Kestra.cfgx"},
        // Past a directory that does not exist nothing is looked up.
        {{"Sub/Kestra.cfg"}, "NOPE\\SUB\\KESTRA.CFG", "NOPE/SUB/KESTRA.CFG"},
        {{"Sub/"}, "SUB\\NOPE\\SUB", "Sub/NOPE/SUB"},
        {{"Sub/Kestra.cfg"}, "SUB\\KESTRA.CFG", "Sub/Kestra.cfg", true},
        {{"Sub/Kestra.cfg", "Other/"},
         ".\\OTHER\\..\\SUB\\.\\KESTRA.CFG",
         "./Other/../Sub/./Kestra.cfg"},
        {{"Sub/Kestra.cfg"}, "SUB\\\\KESTRA.CFG", "Sub/Kestra.cfg"},
    };
    for (const Case& c : cases) {
        WorkDir here;
        create(c.entries);
        std::string name = c.name;
        std::string path = c.path;
        if (c.absolute) {
            // The directories from the root on are spelt in capitals too.
            name = upper(backslashed(here.path().string())) + "\\" + name;
            path = here.path().string() + "/" + path;
        }
        SCOPED_TRACE(name);
        EXPECT_EQ(dos_path(name), path);
    }
}

TEST_F(FilesTest, DosPathLooksUpNamesOnMappedDriveBelowItsFolder) {
    struct Case {
        std::vector<std::string> entries;
        std::string name;
        std::string path;  // below the work directory
    };
    const Case cases[] = {
        {{"drive-c/Kestra/drv/pd04.drv"},
         "C:\\KESTRA\\DRV\\PD04.DRV",
         "drive-c/Kestra/drv/pd04.drv"},
        {{"drive-c/Kestra/drv/pd04.drv"},
         "c:\\kestra\\drv\\pd04.drv",
         "drive-c/Kestra/drv/pd04.drv"},
        // With or without a backslash after the colon, a name starts at the top of the drive.
        {{"drive-c/PD04.DRV"}, "C:PD04.DRV", "drive-c/PD04.DRV"},
        {{"drive-c/PD04.DRV"}, "C:\\pd04.drv", "drive-c/PD04.DRV"},
        {{"drive-c/kestra/"}, "C:KESTRA\\NEW.CFG", "drive-c/kestra/NEW.CFG"},
        // ".." goes no higher than the top of the drive.
        {{"drive-c/Kestra.cfg", "Kestra.cfg"}, "C:\\..\\..\\KESTRA.CFG", "drive-c/Kestra.cfg"},
        {{"drive-c/b/", "drive-c/a/"}, "C:\\A\\.\\..\\B\\", "drive-c/b"},
        {{"drive-c/"}, "C:", "drive-c"},
        // A drive that is not mapped is a folder of that name, as without a map.
        {{"A:/kestra.cfg"}, "A:\\KESTRA.CFG", "A:/kestra.cfg"},
        {{"a:kestra.cfg"}, "a:KESTRA.CFG", "a:kestra.cfg"},
    };
    for (const Case& c : cases) {
        WorkDir here;
        create(c.entries);
        DriveMap drives;
        drives.map('C', (here.path() / "drive-c").string());
        SCOPED_TRACE(c.name);
        std::string path = dos_path(c.name, drives);
        EXPECT_EQ(path, c.path.starts_with("drive-c") ? (here.path() / c.path).string() : c.path);
    }
}

// A mapped drive whose folder is missing is a drive that is not ready: every operation asks
// the device-error question, fails on Ignore and works on Retry once the folder is there.
TEST_F(FilesTest, AMappedDriveWithoutItsFolderIsNotReady) {
    DriveMap drives;
    drives.map('A', (dir.path() / "floppy").string());
    files.use_drives(drives);
    int prompts = 0;
    dos.set_critical_error_handler([&] { return ++prompts, 0; });
    std::array<char, 4096> text;
    EXPECT_FALSE(files.read_text("A:\\KESTRA.CFG", text).has_value());
    EXPECT_FALSE(files.exists("A:\\KESTRA.CFG"));
    EXPECT_FALSE(files.opens_for_reading("A:\\KESTRA.CFG"));
    Outcome o = files.replace_text("A:\\KESTRA.CFG", "NEW\n");
    EXPECT_EQ(o.stage, Outcome::kNotCreated);
    EXPECT_EQ(o.error, ENOMEDIUM) << std::strerror(o.error);
    EXPECT_EQ(prompts, 4);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});

    // The user puts the medium in, then answers Retry.
    prompts = 0;
    dos.set_critical_error_handler([&] {
        if (++prompts == 1) fs::create_directory(dir.path() / "floppy");
        return 1;
    });
    EXPECT_EQ(files.replace_text("a:kestra.cfg", "NEW\n").stage, Outcome::kDone);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(dir.read("floppy/kestra.cfg"), "NEW\r\n");
    EXPECT_TRUE(files.exists("A:\\KESTRA.CFG"));
    EXPECT_EQ(prompts, 1);
}

TEST_F(FilesTest, ReadTextFindsTheFileWhateverItsLetterCase) {
    dir.write("kestra.cfg",
              "PRINT=X\r\nGRAPH=EGA\r\n\x1a"
              "AFTER\r\n");
    std::array<char, 4096> text;
    std::optional<std::size_t> size = files.read_text("KESTRA.CFG", text);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(std::string(text.data(), *size), "PRINT=X\nGRAPH=EGA\n");
    EXPECT_TRUE(files.exists("KESTRA.CFG"));
    EXPECT_FALSE(files.read_text("OTHER.CFG", text).has_value());
    EXPECT_FALSE(files.exists("OTHER.CFG"));
    EXPECT_TRUE(files.opens_for_reading("KESTRA.CFG"));
    EXPECT_FALSE(files.opens_for_reading("OTHER.CFG"));
}

TEST_F(FilesTest, OpensForReadingLeavesNoFileOpen) {
    dir.write("pd04.drv", "");
    int before = ::dup(0);
    ::close(before);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(files.opens_for_reading("PD04.DRV"));
    int after = ::dup(0);
    ::close(after);
    EXPECT_EQ(after, before);
}

TEST_F(FilesTest, OpensForReadingIsFalseForAFileThatMayNotBeRead) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    dir.write("PD04.DRV", "");
    ASSERT_EQ(::chmod("PD04.DRV", 0200), 0);
    int code = in_child(true, [&] { return files.opens_for_reading("PD04.DRV") ? 1 : 0; });
    ASSERT_NE(code, 255) << "could not run as user " << kNobody;
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(files.exists("PD04.DRV"));
}

TEST_F(FilesTest, ReadTextRefusesWhatIsNoRegularFile) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"directory", [] { fs::create_directory("kestra.cfg"); }},
        {"FIFO", [] { ASSERT_EQ(::mkfifo("kestra.cfg", 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir here;
        c.make();
        EXPECT_FALSE(files.exists("KESTRA.CFG"));
        // In a child, so that an open that waits for a writer ends through the alarm.
        int code = in_child(false, [&] {
            ::alarm(20);
            std::array<char, 4096> text;
            if (files.opens_for_reading("KESTRA.CFG")) return 2;
            return files.read_text("KESTRA.CFG", text).has_value() ? 1 : 0;
        });
        EXPECT_NE(code, -SIGALRM) << "the read waited";
        EXPECT_EQ(code, 0) << (code == 2 ? "it opened for reading" : "the read gave a text");
    }
}

TEST_F(FilesTest, ReadTextReadsOnlyAsMuchOfTheFileAsItKeeps) {
    struct Case {
        const char* what;
        std::size_t leading_crs;
    };
    const Case cases[] = {{"text from the start", 0}, {"text after many CR bytes", 300000}};
    std::string lines;
    while (lines.size() < (1u << 20)) lines += "LIBR" + std::to_string(lines.size() % 10) + "=X\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = std::string(c.leading_crs, '\r') + lines;
        dir.write("BIG.CFG", bytes);
        CountingCalls calls;
        files.use_calls(calls);
        std::vector<char> text(4096);
        std::optional<std::size_t> size = files.read_text("BIG.CFG", text);
        ASSERT_EQ(size, 4096u);
        EXPECT_EQ(std::string(text.data(), 4096), lines.substr(0, 4096));
        // A read call takes about 4096 bytes; the file is never read to its end.
        EXPECT_LE(calls.reads, static_cast<int>(c.leading_crs / 4096) + 3);
        EXPECT_LE(calls.bytes, c.leading_crs + 65536);
        EXPECT_LT(calls.bytes, bytes.size());
    }
}

// CR bytes count for nothing, however many stand before the text: the read goes on through them,
// to the file's end when no text fills the buffer, and reads each byte once.
TEST_F(FilesTest, ReadTextReadsThroughAnyRunOfCrBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
        std::vector<std::size_t> cr_lines;
    };
    const std::string crs(2u << 20, '\r');
    const Case cases[] = {
        {"a line after 2 MiB of CR bytes",
         crs + "PRINT=C:\\X\\PD04.DRV",
         "PRINT=C:\\X\\PD04.DRV",
         {1}},
        {"lines around 2 MiB of CR bytes",
         "PRINT=X\r\n" + crs + "GRAPH=Y\r\n",
         "PRINT=X\nGRAPH=Y\n",
         {2}},
        {"nothing but CR bytes", crs + crs, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("CR.CFG", c.bytes);
        for (bool noted : {false, true}) {
            SCOPED_TRACE(noted ? "with notes" : "without notes");
            CountingCalls calls;
            files.use_calls(calls);
            TextModeNotes notes;
            std::vector<char> text(4096);
            std::optional<std::size_t> size =
                files.read_text("CR.CFG", text, noted ? &notes : nullptr);
            ASSERT_TRUE(size.has_value());
            EXPECT_EQ(std::string(text.data(), *size), c.text);
            EXPECT_EQ(calls.bytes, c.bytes.size());
            if (noted) {
                EXPECT_EQ(notes.cr_lines, c.cr_lines);
            }
        }
    }
}

TEST_F(FilesTest, ReadErrorEndsTheText) {
    struct Case {
        int error;
        std::string text;
    };
    // A read interrupted by a signal is made again; any other failure ends the text.
    const Case cases[] = {{EINTR, "PRINT=X\nGRAPH=Y\n"}, {EIO, "PRINT=X\n"}, {EBADF, "PRINT=X\n"}};
    dir.write("KESTRA.CFG", "PRINT=X\r\n" + std::string(1u << 20, '\r') + "GRAPH=Y\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        CountingCalls calls;
        calls.fail_from = 2;
        calls.error = c.error;
        files.use_calls(calls);
        std::array<char, 4096> text;
        std::optional<std::size_t> size = files.read_text("KESTRA.CFG", text);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(std::string(text.data(), *size), c.text);
    }
}

TEST_F(FilesTest, ReplaceFollowsSymbolicLinks) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
        std::vector<std::string> entries;
        std::string name;
        std::string file;  // the file that gets the text
        std::vector<std::string> tree;
    };
    const Case cases[] = {
        {{{"KESTRA.CFG", "data/real.cfg"}},
         {"data/real.cfg"},
         "KESTRA.CFG",
         "data/real.cfg",
         {"KESTRA.CFG", "data", "data/real.cfg"}},
        // A relative link counts from its own directory.
        {{{"sub/KESTRA.CFG", "../real.cfg"}},
         {"real.cfg"},
         "SUB\\KESTRA.CFG",
         "real.cfg",
         {"real.cfg", "sub", "sub/KESTRA.CFG"}},
        {{{"KESTRA.CFG", "next"}, {"next", "data/real.cfg"}},
         {"data/real.cfg"},
         "kestra.cfg",
         "data/real.cfg",
         {"KESTRA.CFG", "data", "data/real.cfg", "next"}},
        // A link to nothing yet: the file it names is made.
        {{{"KESTRA.CFG", "made.cfg"}}, {}, "KESTRA.CFG", "made.cfg", {"KESTRA.CFG", "made.cfg"}},
        {{{"KESTRA.CFG", "data/made.cfg"}},
         {"data/"},
         "KESTRA.CFG",
         "data/made.cfg",
         {"KESTRA.CFG", "data", "data/made.cfg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " -> " + c.file);
        WorkDir here;
        create(c.entries);
        for (const auto& [link, to] : c.links) {
            fs::path p = link;
            if (p.has_parent_path()) fs::create_directories(p.parent_path());
            fs::create_symlink(to, p);
        }
        Outcome o = files.replace_text(c.name, "PRINT=NEW\n");
        EXPECT_EQ(o.stage, Outcome::kDone) << std::strerror(o.error);
        EXPECT_EQ(here.read(c.file), "PRINT=NEW\r\n");
        for (const auto& [link, to] : c.links) {
            ASSERT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link), to);
        }
        EXPECT_EQ(tree(), c.tree);
    }
}

TEST_F(FilesTest, ReplaceKeepsPermissionsLeavesNoTemporaryFile) {
    struct Case {
        std::optional<mode_t> before;  // nothing: no file yet
        mode_t umask;
        mode_t after;
    };
    const Case cases[] = {
        {0640, 022, 0640}, {0600, 022, 0600}, {0751, 022, 0751}, {0604, 077, 0604},
        {{}, 022, 0644},   {{}, 077, 0600},   {{}, 0, 0666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::oct << "mode " << c.before.value_or(0) << " umask " << c.umask);
        WorkDir here;
        if (c.before) {
            here.write("kestra.cfg", "OLD\r\n");
            ASSERT_EQ(::chmod("kestra.cfg", *c.before), 0);
        }
        mode_t old_umask = ::umask(c.umask);
        Outcome o = files.replace_text("KESTRA.CFG", "PRINT=NEW\n");
        ::umask(old_umask);
        EXPECT_EQ(o.stage, Outcome::kDone) << std::strerror(o.error);
        std::string name = c.before ? "kestra.cfg" : "KESTRA.CFG";
        EXPECT_EQ(mode_of(name), c.after);
        EXPECT_EQ(here.read(name), "PRINT=NEW\r\n");
        EXPECT_EQ(here.names(), std::vector<std::string>{name});
    }
}

TEST_F(FilesTest, ReplaceThatMayNotWriteLeavesEverythingAsItWas) {
    struct Case {
        const char* what;
        mode_t dir_mode;
        std::optional<mode_t> file_mode;  // of d/KESTRA.CFG; nothing: no file
    };
    const Case cases[] = {
        {"new file in a read-only directory", 0555, {}},
        {"read-only file in a writable directory", 0777, 0444},
    };
    // The user of the child must reach the work directory.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directory("d");
        if (c.file_mode) {
            dir.write("d/KESTRA.CFG", "OLD\r\n");
            ASSERT_EQ(::chmod("d/KESTRA.CFG", *c.file_mode), 0);
        }
        ASSERT_EQ(::chmod("d", c.dir_mode), 0);
        int code =
            in_child(true, [&] { return packed(files.replace_text("D\\KESTRA.CFG", "NEW\n")); });
        ::chmod("d", 0755);
        ASSERT_NE(code, 255) << "could not run as user " << kNobody;
        ASSERT_GE(code, 0) << "the child ended by signal " << -code;
        EXPECT_EQ(unpacked(code).stage, Outcome::kNotCreated);
        EXPECT_EQ(unpacked(code).error, EACCES) << std::strerror(unpacked(code).error);
        std::vector<std::string> names;
        if (c.file_mode) {
            EXPECT_EQ(dir.read("d/KESTRA.CFG"), "OLD\r\n");
            names = {"d", "d/KESTRA.CFG"};
        } else {
            names = {"d"};
        }
        EXPECT_EQ(tree(), names);
        fs::remove_all("d");
    }
}

// Where a file renamed into place could not stand for the old one, or no temporary file may be
// made or renamed, the file is written in place: the same file, with its owner, group and
// permission bits, holds the new text and nothing of the old.
TEST_F(FilesTest, ReplaceWritesInPlaceWhereRenameWouldNotKeepIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give the files other owners";
    struct Case {
        const char* what;
        mode_t dir_mode;
        uid_t file_owner;
        gid_t file_group;
        mode_t file_mode;
    };
    const Case cases[] = {
        // A set-up folder shared by several users: only the file may be written.
        {"writable file in a read-only directory", 0555, 0, 0, 0666},
        // The rename would fail with EPERM after the write.
        {"another user's file in a sticky directory", 01777, 0, 0, 0666},
        // The user's own file, but of a group the user is not in.
        {"file of a group the user is not in", 0777, kNobody, 0, 0664},
    };
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string old : {"OLD TEXT, LONGER THAN THE NEW ONE\r\n", "OLD\r\n"}) {
            fs::create_directory("d");
            dir.write("d/KESTRA.CFG", old);
            ASSERT_EQ(::chown("d/KESTRA.CFG", c.file_owner, c.file_group), 0);
            ASSERT_EQ(::chmod("d/KESTRA.CFG", c.file_mode), 0);
            ASSERT_EQ(::chmod("d", c.dir_mode), 0);
            ino_t inode = inode_of("d/KESTRA.CFG");
            int code = in_child(
                true, [&] { return packed(files.replace_text("D\\KESTRA.CFG", "PRINT=NEW\n")); });
            ::chmod("d", 0755);
            ASSERT_NE(code, 255) << "could not run as user " << kNobody;
            EXPECT_EQ(code, packed({Outcome::kDone, 0})) << std::strerror(unpacked(code).error);
            EXPECT_EQ(dir.read("d/KESTRA.CFG"), "PRINT=NEW\r\n");
            struct stat st {};
            ASSERT_EQ(::stat("d/KESTRA.CFG", &st), 0);
            EXPECT_EQ(st.st_ino, inode);
            EXPECT_EQ(st.st_uid, c.file_owner);
            EXPECT_EQ(st.st_gid, c.file_group);
            EXPECT_EQ(st.st_mode & 07777, c.file_mode);
            EXPECT_EQ(tree(), (std::vector<std::string>{"d", "d/KESTRA.CFG"}));
            fs::remove_all("d");
        }
    }
}

// A file of two links is written in place, so that both names keep showing it. A write that
// fails there puts the old bytes back and says so; when even that fails, the outcome says that.
TEST_F(FilesTest, ReplaceInPlacePutsOldBytesBackWhenAWriteFails) {
    struct Case {
        FailingCalls::Op op;
        int error;
        int times;
        Outcome::Stage stage;
    };
    const Case cases[] = {
        {FailingCalls::kNone, 0, 0, Outcome::kDone},
        // Before anything is written: nothing changes.
        {FailingCalls::kOpen, EMFILE, 1, Outcome::kNotCreated},
        {FailingCalls::kRead, EACCES, 1, Outcome::kNotCreated},
        // After the new text, or part of it, went over the old one.
        {FailingCalls::kWrite, ENOSPC, 1, Outcome::kPutBack},
        {FailingCalls::kTruncate, EFBIG, 1, Outcome::kPutBack},
        {FailingCalls::kFsync, EDQUOT, 1, Outcome::kPutBack},
        {FailingCalls::kWrite, ENOSPC, 2, Outcome::kDamaged},
        {FailingCalls::kFsync, EDQUOT, 2, Outcome::kDamaged},
    };
    const std::string olds[] = {"PRINT=AN OLD VALUE LONGER THAN THE NEW ONE\r\n\x1a",
                                "P=1\r\n\x1a"};
    const std::string text = "PRINT=NEW\nMOUSE=5,5\n\x1a";
    for (const Case& c : cases) {
        for (const std::string& old : olds) {
            SCOPED_TRACE(testing::Message() << "call " << c.op << " times " << c.times << ", old "
                                            << old.size() << " bytes");
            WorkDir here;
            here.write("KESTRA.CFG", old);
            ASSERT_EQ(::link("KESTRA.CFG", "OTHER.CFG"), 0);
            ino_t inode = inode_of("KESTRA.CFG");
            FailingCalls calls;
            calls.op = c.op;
            calls.error = c.error;
            calls.times = c.times;
            files.use_calls(calls);
            Outcome o = files.replace_text("KESTRA.CFG", text);
            EXPECT_EQ(o.stage, c.stage);
            EXPECT_EQ(o.error, c.error) << std::strerror(o.error);
            if (c.stage != Outcome::kDamaged) {
                std::string bytes = c.stage == Outcome::kDone ? to_file_bytes(text) : old;
                EXPECT_EQ(here.read("KESTRA.CFG"), bytes);
                EXPECT_EQ(here.read("OTHER.CFG"), bytes);
            }
            EXPECT_EQ(inode_of("KESTRA.CFG"), inode);
            EXPECT_EQ(here.names(), (std::vector<std::string>{"KESTRA.CFG", "OTHER.CFG"}));
        }
    }

    // The old bytes are held in memory: a larger file is refused before anything is written.
    WorkDir here;
    std::string big(static_cast<std::size_t>(Files::kInPlaceMost) + 1, 'x');
    here.write("KESTRA.CFG", big);
    ASSERT_EQ(::link("KESTRA.CFG", "OTHER.CFG"), 0);
    FileCalls calls;
    files.use_calls(calls);
    Outcome o = files.replace_text("KESTRA.CFG", text);
    EXPECT_EQ(o.stage, Outcome::kNotCreated);
    EXPECT_EQ(o.error, EFBIG) << std::strerror(o.error);
    EXPECT_EQ(here.read("OTHER.CFG"), big);
}

// A read-only medium asks the device-error question once for each attempt, whether the file is
// replaced or created, and with Ignore the save fails with the system's reason.
TEST_F(FilesTest, ReplaceOnAReadOnlyMediumAsksOncePerAttempt) {
    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "existing file" : "new file");
        WorkDir here;
        fs::create_directory("m");
        std::optional<int> code = with_own_mounts([&] {
            if (::mount("none", "m", "tmpfs", 0, "size=64k") != 0) return 253;
            if (existing) here.write("m/KESTRA.CFG", "OLD\r\n");
            if (::mount("none", "m", "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 253;
            int prompts = 0;
            dos.set_critical_error_handler([&] { return ++prompts, 0; });
            Outcome o = files.replace_text("M\\KESTRA.CFG", "NEW\n");
            if (prompts != 1) return 240 + std::min(prompts, 9);
            if (existing && here.read("m/KESTRA.CFG") != "OLD\r\n") return 252;
            return packed(o);
        });
        if (!code) GTEST_SKIP() << "needs root and mounts of its own";
        ASSERT_NE(*code, 253) << "could not mount a file system";
        ASSERT_NE(*code, 252) << "the file changed";
        ASSERT_LT(*code, 240) << "prompts: " << *code - 240;
        EXPECT_EQ(*code, packed({Outcome::kNotCreated, EROFS}))
            << std::strerror(unpacked(*code).error);
    }
}

// A file mounted on its own (a bind mount, as containers give them) cannot be renamed over: it
// is written in place.
TEST_F(FilesTest, ReplaceWritesAFileMountedOnItsOwnInPlace) {
    dir.write("REAL.CFG", "OLD TEXT OF THE MOUNTED FILE\r\n");
    dir.write("KESTRA.CFG", "UNDER THE MOUNT\r\n");
    std::optional<int> code = with_own_mounts([&] {
        if (::mount("REAL.CFG", "KESTRA.CFG", nullptr, MS_BIND, nullptr) != 0) return 253;
        return packed(files.replace_text("KESTRA.CFG", "NEW\n"));
    });
    if (!code) GTEST_SKIP() << "needs root and mounts of its own";
    ASSERT_NE(*code, 253) << "could not mount the file";
    EXPECT_EQ(*code, packed({Outcome::kDone, 0})) << std::strerror(unpacked(*code).error);
    EXPECT_EQ(dir.read("REAL.CFG"), "NEW\r\n");
    EXPECT_EQ(dir.read("KESTRA.CFG"), "UNDER THE MOUNT\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"KESTRA.CFG", "REAL.CFG"}));
}

TEST_F(FilesTest, ReplaceRefusesWhatIsNoRegularFile) {
    struct Case {
        const char* what;
        std::function<void()> make;
        int error;
        fs::file_type type;
    };
    const Case cases[] = {
        {"directory", [] { fs::create_directory("KESTRA.CFG"); }, EISDIR, fs::file_type::directory},
        {"FIFO", [] { ASSERT_EQ(::mkfifo("KESTRA.CFG", 0644), 0); }, EPERM, fs::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir here;
        c.make();
        Outcome o = files.replace_text("KESTRA.CFG", "NEW\n");
        EXPECT_EQ(o.stage, Outcome::kNotCreated);
        EXPECT_EQ(o.error, c.error) << std::strerror(o.error);
        EXPECT_EQ(fs::symlink_status("KESTRA.CFG").type(), c.type);
        EXPECT_EQ(tree(), std::vector<std::string>{"KESTRA.CFG"});
    }
}

TEST_F(FilesTest, ReplaceWritesLineEndsAsCrLfOtherBytesAsGiven) {
    std::string every_byte;
    for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
    std::string every_byte_written = every_byte;
    every_byte_written.insert(10, "\r");
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"PRINT=X\nMOUSE=5,5\n\x1a", "PRINT=X\r\nMOUSE=5,5\r\n\x1a"},
        {"\n\n", "\r\n\r\n"},
        {"A\r\nB\r", "A\r\r\nB\r"},
        {"NO LINE END", "NO LINE END"},
        {std::string("A\0B\n", 4), std::string("A\0B\r\n", 5)},
        {every_byte, every_byte_written},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        // A longer old file, so that any of its bytes left behind shows.
        std::string old;
        for (int i = 0; i < 100; ++i) old += "OLD CONTENT\r\n";
        dir.write("KESTRA.CFG", old);
        Outcome o = files.replace_text("KESTRA.CFG", text);
        EXPECT_EQ(o.stage, Outcome::kDone) << std::strerror(o.error);
        EXPECT_EQ(dir.read("KESTRA.CFG"), bytes);
    }
}

TEST_F(FilesTest, ReplaceRemovesOnlyOrphanedTemporaryFiles) {
    OtherProcess ended(false);
    OtherProcess running(true);
    std::string dead = ended.pid();
    std::string live = running.pid();
    std::string self = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool kept;
    };
    const Case cases[] = {
        {".KESTRA.CFG." + dead + "-0.tmp", false},
        {".KESTRA.CFG." + dead + "-17.tmp", false},
        // A save going on now, in another process or in the test's.
        {".KESTRA.CFG." + live + "-0.tmp", true},
        {".KESTRA.CFG." + std::to_string(::getppid()) + "-0.tmp", true},
        {".KESTRA.CFG." + self + "-1.tmp", true},
        {".KESTRA.CFG.1-0.tmp", true},
        // Files of other targets, and names of other shapes.
        {".OTHER.CFG." + dead + "-0.tmp", true},
        {".KESTRA.CF." + dead + "-0.tmp", true},
        {".kestra.cfg." + dead + "-0.tmp", true},
        {".KESTRA.CFG.BAK." + dead + "-0.tmp", true},
        {"KESTRA.CFG." + dead + "-0.tmp", true},
        {".KESTRA.CFG." + dead + ".tmp", true},
        {".KESTRA.CFG.-0.tmp", true},
        {".KESTRA.CFG.-" + dead + "-0.tmp", true},
        {".KESTRA.CFG." + dead + "-.tmp", true},
        {".KESTRA.CFG." + dead + "x-0.tmp", true},
        {".KESTRA.CFG." + dead + "-0-0.tmp", true},
        {".KESTRA.CFG." + dead + "-0.TMP", true},
        {".KESTRA.CFG." + dead + "-0.tmp~", true},
        {".KESTRA.CFG." + dead + "-0", true},
        {".KESTRA.CFG.0-0.tmp", true},
        {".KESTRA.CFG.99999999999999999999-0.tmp", true},
        {".KESTRA.CFG..tmp", true},
        {".tmp", true},
        {"KESTRA.CFG", true},
    };
    // Saved by this process, then by one of another user, for whom the running processes of
    // the tests are no business of its own.
    for (bool unprivileged : {false, true}) {
        SCOPED_TRACE(unprivileged ? "saved as another user" : "saved by the test");
        WorkDir here;
        ASSERT_EQ(::chmod(here.path().c_str(), 0777), 0);
        std::vector<std::string> kept;
        for (const Case& c : cases) {
            here.write(c.name, "OLD\r\n");
            ASSERT_EQ(::chmod(c.name.c_str(), 0666), 0);
            if (c.kept) kept.push_back(c.name);
        }
        std::sort(kept.begin(), kept.end());
        auto save = [&] { return packed(files.replace_text("KESTRA.CFG", "PRINT=NEW\n")); };
        int code = unprivileged ? in_child(true, save) : save();
        ASSERT_NE(code, 255) << "could not run as user " << kNobody;
        EXPECT_EQ(code, packed({Outcome::kDone, 0}));
        EXPECT_EQ(here.read("KESTRA.CFG"), "PRINT=NEW\r\n");
        EXPECT_EQ(here.names(), kept);
    }
}

TEST_F(FilesTest, ReplaceRemovesOrphansOnlyWhenItSucceeds) {
    struct Case {
        FailingCalls::Op op;
        int error;
        Outcome::Stage stage;
        std::size_t left;  // of the two files of an ended process
    };
    const Case cases[] = {
        {FailingCalls::kNone, 0, Outcome::kDone, 0},
        {FailingCalls::kOpen, EMFILE, Outcome::kNotCreated, 2},
        {FailingCalls::kWrite, ENOSPC, Outcome::kNotWritten, 2},
        {FailingCalls::kRename, EXDEV, Outcome::kNotWritten, 2},
        // A file that will not go stays; the other goes, and the save is done all the same.
        {FailingCalls::kUnlink, EBUSY, Outcome::kDone, 1},
    };
    OtherProcess ended(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        WorkDir here;
        const std::string orphans[] = {".KESTRA.CFG." + ended.pid() + "-0.tmp",
                                       ".KESTRA.CFG." + ended.pid() + "-1.tmp"};
        here.write("KESTRA.CFG", "OLD\r\n");
        for (const std::string& name : orphans) here.write(name, "PART");
        FailingCalls calls;
        calls.op = c.op;
        calls.error = c.error;
        files.use_calls(calls);
        Outcome o = files.replace_text("KESTRA.CFG", "PRINT=NEW\n");
        EXPECT_EQ(o.stage, c.stage);
        EXPECT_EQ(o.error, c.stage == Outcome::kDone ? 0 : c.error) << std::strerror(o.error);
        EXPECT_EQ(here.read("KESTRA.CFG"), c.stage == Outcome::kDone ? "PRINT=NEW\r\n" : "OLD\r\n");
        // Nothing but the target and what is left of the two.
        std::vector<std::string> names = here.names();
        std::size_t left = 0;
        for (const std::string& name : orphans)
            left += static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(names.size(), 1 + left) << testing::PrintToString(names);
        EXPECT_TRUE(std::find(names.begin(), names.end(), "KESTRA.CFG") != names.end());
    }
}

// The lock of a change is that of the file at the name, links followed, or of its folder while
// there is no file; one held by another program is waited for, then given up with kLockHeld.
TEST_F(FilesTest, LockForChangeWaitsForAnotherHolderThenGivesUp) {
    struct Case {
        const char* what;
        std::string name;
        std::string locked;  // what the lock is taken of
    };
    const Case cases[] = {
        {"a file", "KESTRA.CFG", "KESTRA.CFG"},
        {"a file found in another letter case", "kestra.cfg", "KESTRA.CFG"},
        {"a link to a file", "LINK.CFG", "KESTRA.CFG"},
        {"no file yet", "NEW.CFG", "."},
    };
    dir.write("KESTRA.CFG", "PANX=1\r\n\x1a");
    fs::create_symlink("KESTRA.CFG", dir.path() / "LINK.CFG");
    files.set_lock_wait(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::optional<FileLock> lock = files.lock_for_change(c.name);
            ASSERT_TRUE(lock && lock->holds());
            EXPECT_TRUE(support::lock_is_held(c.locked));
        }
        EXPECT_FALSE(support::lock_is_held(c.locked)) << "released with the lock";

        support::HeldLock other(c.locked);
        errno = 0;
        EXPECT_FALSE(files.lock_for_change(c.name));
        EXPECT_EQ(errno, kLockHeld);
        other.release();
        EXPECT_TRUE(files.lock_for_change(c.name));
    }
    EXPECT_EQ(error_text(kLockHeld), "another program is changing it");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"KESTRA.CFG", "LINK.CFG"}));
}

// A change that renames a new file over the one locked leaves the old file's lock to those who
// waited for it: they take the lock again, of the file that the name now stands for.
TEST_F(FilesTest, LockForChangeTakesLockOfTheFileThatReplacedIt) {
    dir.write("KESTRA.CFG", "OLD");
    auto old_file = std::make_unique<support::HeldLock>("KESTRA.CFG");
    std::optional<FileLock> taken;
    std::thread waiter([&] { taken = files.lock_for_change("KESTRA.CFG"); });
    // Another writer puts its new file in place and holds the new file's lock for a while
    // before it lets the old one go.
    dir.write("NEW.TMP", "NEW");
    ASSERT_EQ(::rename("NEW.TMP", "KESTRA.CFG"), 0);
    support::HeldLock new_file("KESTRA.CFG");
    old_file.reset();
    ::usleep(50000);
    EXPECT_FALSE(taken) << "taken while the new file's lock was held";
    new_file.release();
    waiter.join();
    ASSERT_TRUE(taken && taken->holds());
    EXPECT_TRUE(support::lock_is_held("KESTRA.CFG"));
}

// A stamp tells the file at a name from any other that stands there later, and from the same
// file after any change of its bytes; two names of one file give one stamp.
TEST_F(FilesTest, StampTellsAChangedOrReplacedFileFromTheSameOne) {
    const std::string kText = "PANX=1\r\n\x1a";
    struct Case {
        const char* what;
        std::function<void()> change;
        bool same;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"read again", [&] { support::read_file(dir.path() / "KESTRA.CFG"); }, true},
        {"a byte changed in place, the size and time kept",
         [&] {
             struct stat st;
             ::stat("KESTRA.CFG", &st);
             int fd = ::open("KESTRA.CFG", O_WRONLY);
             ASSERT_EQ(::pwrite(fd, "2", 1, 5), 1);
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ::futimens(fd, times);
             ::close(fd);
         },
         false},
        {"the same bytes in a new file renamed over it",
         [&] {
             dir.write("NEW.TMP", kText);
             ::rename("NEW.TMP", "KESTRA.CFG");
         },
         false},
        {"removed", [] { ::unlink("KESTRA.CFG"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("KESTRA.CFG", kText);
        FileStamp before = files.stamp("KESTRA.CFG");
        EXPECT_TRUE(before.present);
        EXPECT_EQ(files.stamp("kestra.cfg"), before);
        EXPECT_EQ(files.stamp("./KESTRA.CFG"), before);
        c.change();
        EXPECT_EQ(files.stamp("KESTRA.CFG") == before, c.same);
    }
    // No file: a stamp of its absence, which a file made there later does not match.
    FileStamp none = files.stamp("NEW.CFG");
    EXPECT_FALSE(none.present);
    EXPECT_EQ(files.stamp("NEW.CFG"), none);
    dir.write("NEW.CFG", "");
    EXPECT_NE(files.stamp("NEW.CFG"), none);
}

}  // namespace
}  // namespace platform
