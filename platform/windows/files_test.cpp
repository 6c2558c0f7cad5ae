// The DOS files on Windows, under wine in the tests: the W functions, the replace by
// MoveFileExW, the read-only attribute, LockFileEx, stamps and the system's errors.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/drive_map.h"
#include "platform/video.h"
#include "platform/windows/win32.h"
#include "tests/support/failing_calls.h"
#include "tests/support/scripted.h"
#include "tests/support/work_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using Outcome = Files::Outcome;

constexpr char kOld[] = "PANX=1\r\n\x1a";
// As the configuration writer gives it: LF line ends, the Ctrl-Z at the end.
constexpr char kNewText[] = "PANX=2\nPANY=3\n\x1a";
constexpr char kNewBytes[] = "PANX=2\r\nPANY=3\r\n\x1a";

class WindowsFiles : public ::testing::Test {
protected:
    Video video;
    ScriptedKeyboard keyboard;
    Dos dos{video, keyboard};
    Files files{dos};
    FailingCalls calls;  // for files once a test uses them
    WorkDir dir;

    std::uint64_t file_index(const char* name) { return files.stamp(name).file; }
};

// In text mode, with no temporary file left beside it.
TEST_F(WindowsFiles, ReplaceWritesExactBytesByRename) {
    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "a file replaced" : "a new file");
        WorkDir here;
        if (existing) here.write("KESTRA.CFG", kOld);
        std::uint64_t before = existing ? file_index("KESTRA.CFG") : 0;
        Outcome o = files.replace_text("KESTRA.CFG", kNewText);
        EXPECT_EQ(o.stage, Outcome::kDone) << error_text(o.error);
        EXPECT_EQ(here.read("KESTRA.CFG"), kNewBytes);
        EXPECT_EQ(here.names(), std::vector<std::string>{"KESTRA.CFG"});
        if (existing) {
            EXPECT_NE(file_index("KESTRA.CFG"), before) << "not replaced by a new file";
        }
    }
}

TEST_F(WindowsFiles, ReadOnlyFileIsRefusedAndKept) {
    dir.write("KESTRA.CFG", kOld);
    ASSERT_TRUE(SetFileAttributesW(L"KESTRA.CFG", FILE_ATTRIBUTE_READONLY));
    Outcome o = files.replace_text("KESTRA.CFG", kNewText);
    EXPECT_EQ(o.stage, Outcome::kNotCreated);
    EXPECT_EQ(o.error, EACCES);
    EXPECT_EQ(error_text(o.error), "Permission denied");
    EXPECT_EQ(dir.read("KESTRA.CFG"), kOld);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"KESTRA.CFG"});
    SetFileAttributesW(L"KESTRA.CFG", FILE_ATTRIBUTE_NORMAL);
}

// A file of two links, or one over which the system refuses the rename, is written in place:
// the same file, its old bytes put back when a write over them fails.
TEST_F(WindowsFiles, ReplaceThatCannotKeepTheFileWritesInPlace) {
    struct Case {
        const char* what;
        bool linked;
        FailingCalls::Op op;
        int skip;  // writes that succeed first: the one to the temporary file, if any
        Outcome::Stage stage;
        const char* bytes;
    };
    const Case cases[] = {
        {"a second link", true, FailingCalls::kNone, 0, Outcome::kDone, kNewBytes},
        {"the rename refused", false, FailingCalls::kRename, 0, Outcome::kDone, kNewBytes},
        {"a write in place failing", true, FailingCalls::kWrite, 0, Outcome::kPutBack, kOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir here;
        here.write("KESTRA.CFG", kOld);
        if (c.linked) {
            ASSERT_TRUE(CreateHardLinkW(L"OTHER.CFG", L"KESTRA.CFG", nullptr));
        }
        std::uint64_t before = file_index("KESTRA.CFG");
        calls = FailingCalls{};
        calls.op = c.op;
        calls.error = c.op == FailingCalls::kRename ? EACCES : ENOSPC;
        calls.skip = c.skip;
        files.use_calls(calls);
        Outcome o = files.replace_text("KESTRA.CFG", kNewText);
        EXPECT_EQ(o.stage, c.stage) << error_text(o.error);
        EXPECT_EQ(here.read("KESTRA.CFG"), c.bytes);
        if (c.linked) {
            EXPECT_EQ(here.read("OTHER.CFG"), c.bytes);
        }
        EXPECT_EQ(file_index("KESTRA.CFG"), before);
        EXPECT_EQ(here.names().size(), c.linked ? 2u : 1u);
    }
}

TEST_F(WindowsFiles, FailedTempWriteLeavesOldFileWhole) {
    for (FailingCalls::Op op : {FailingCalls::kWrite, FailingCalls::kFsync, FailingCalls::kClose}) {
        SCOPED_TRACE(op);
        WorkDir here;
        here.write("KESTRA.CFG", kOld);
        calls = FailingCalls{};
        calls.op = op;
        calls.error = ENOSPC;
        files.use_calls(calls);
        Outcome o = files.replace_text("KESTRA.CFG", kNewText);
        EXPECT_EQ(o.stage, Outcome::kNotWritten);
        EXPECT_EQ(o.error, ENOSPC);
        EXPECT_EQ(here.read("KESTRA.CFG"), kOld);
        EXPECT_EQ(here.names(), std::vector<std::string>{"KESTRA.CFG"});
    }
}

// The lock is that of a lock file beside the file, which another handle holds as another
// program would: the change waits, then gives up with kLockHeld.
TEST_F(WindowsFiles, LockHeldElsewhereIsWaitedForThenGivenUp) {
    dir.write("KESTRA.CFG", kOld);
    for (const char* name : {"KESTRA.CFG", "NEW.CFG"}) {
        SCOPED_TRACE(name);
        Files other;
        std::optional<FileLock> held = other.lock_for_change(name);
        ASSERT_TRUE(held && held->holds());
        files.set_lock_wait(100);
        errno = 0;
        EXPECT_FALSE(files.lock_for_change(name));
        EXPECT_EQ(errno, kLockHeld);
        held.reset();
        std::optional<FileLock> taken = files.lock_for_change(name);
        EXPECT_TRUE(taken && taken->holds());
        // The file itself stays free for the replace that the lock guards.
        EXPECT_EQ(files.replace_text("KESTRA.CFG", kNewText).stage, Outcome::kDone);
    }
    EXPECT_EQ(dir.read("KESTRA.CFG"), kNewBytes);
    // The lock files go with the last lock.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"KESTRA.CFG"});
}

// Changes that wait while another holds the lock follow one another as it is let go, each
// holding it alone, and leave no lock file behind.
TEST_F(WindowsFiles, WaitersTakeTheLockOneAfterAnother) {
    dir.write("KESTRA.CFG", kOld);
    Files first;
    std::optional<FileLock> held = first.lock_for_change("KESTRA.CFG");
    ASSERT_TRUE(held && held->holds());
    std::atomic<int> holders{0};
    std::atomic<bool> together{false};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            Files files_of_waiter;
            std::optional<FileLock> lock = files_of_waiter.lock_for_change("KESTRA.CFG");
            EXPECT_TRUE(lock && lock->holds());
            if (++holders > 1) together = true;
            Sleep(20);
            --holders;
        });
    }
    Sleep(50);
    held.reset();
    for (std::thread& waiter : waiters) waiter.join();
    EXPECT_FALSE(together);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"KESTRA.CFG"});
}

// The errors of GetLastError as the errno values and texts of POSIX.
TEST_F(WindowsFiles, SystemErrorsAreTheErrorsOfPosix) {
    struct Case {
        DWORD error;
        int errno_value;
        bool device;
        const char* text;
    };
    const Case cases[] = {
        {ERROR_NOT_READY, kNoMedium, true, "No medium found"},
        {ERROR_WRITE_PROTECT, EROFS, true, "Read-only file system"},
        {ERROR_CRC, EIO, true, "Input/output error"},
        {ERROR_SEEK, EIO, true, "Input/output error"},
        {ERROR_SECTOR_NOT_FOUND, EIO, true, "Input/output error"},
        {ERROR_GEN_FAILURE, EIO, true, "Input/output error"},
        {ERROR_DEV_NOT_EXIST, ENODEV, true, "No such device"},
        {ERROR_FILE_NOT_FOUND, ENOENT, false, "No such file or directory"},
        {ERROR_PATH_NOT_FOUND, ENOENT, false, "No such file or directory"},
        {ERROR_ACCESS_DENIED, EACCES, false, "Permission denied"},
        {ERROR_SHARING_VIOLATION, EACCES, false, "Permission denied"},
        {ERROR_DISK_FULL, ENOSPC, false, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(win32::errno_of(c.error), c.errno_value);
        EXPECT_EQ(is_device_error(c.errno_value), c.device);
        EXPECT_EQ(error_text(c.errno_value), c.text);
    }
    EXPECT_EQ(error_text(kLockHeld), "another program is changing it");
}

// A drive that is not ready is put to the critical-error handler, as often as the user answers
// Retry; Ignore lets the access fail.
TEST_F(WindowsFiles, DeviceErrorIsPutToTheHandlerAndRetried) {
    dir.write("KESTRA.CFG", kOld);
    files.use_calls(calls);
    std::array<char, 64> text;
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer == 1 ? "Retry" : "Ignore");
        calls.op = FailingCalls::kOpen;
        calls.error = win32::errno_of(ERROR_NOT_READY);
        calls.times = 2;
        int prompts = 0;
        dos.set_critical_error_handler([&] { return ++prompts, answer; });
        std::optional<std::size_t> size = files.read_text("KESTRA.CFG", text);
        if (answer == 1) {
            EXPECT_EQ(prompts, 2);
            ASSERT_TRUE(size);
            EXPECT_EQ(std::string(text.data(), *size), "PANX=1\n");
        } else {
            EXPECT_EQ(prompts, 1);
            EXPECT_FALSE(size);
            EXPECT_EQ(errno, kNoMedium);
        }
    }
}

// Names are the system's own, but for the drives of the user's map; code page 437 bytes become
// the characters they show.
TEST_F(WindowsFiles, NamesAreTheSystemsOwnButOnMappedDrives) {
    std::string floppy = dir.path().string() + "\\floppy";
    DriveMap drives;
    drives.map('A', floppy);
    EXPECT_EQ(dos_path("A:\\SUB\\..\\..\\KESTRA.CFG", drives), floppy + "\\KESTRA.CFG");
    EXPECT_EQ(dos_path("a:kestra.cfg", drives), floppy + "\\kestra.cfg");
    EXPECT_EQ(dos_path("B:\\KESTRA.CFG", drives), "B:\\KESTRA.CFG");
    EXPECT_EQ(dos_path("SUB\\K\x8E.CFG", drives), "SUB\\K\xC3\x84.CFG");
    files.use_drives(drives);

    int prompts = 0;
    dos.set_critical_error_handler([&] {
        if (++prompts == 1) fs::create_directory(dir.path() / "floppy");
        return 1;
    });
    EXPECT_EQ(files.replace_text("A:\\K\x8E.CFG", kNewText).stage, Outcome::kDone);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(fs::exists(dir.path() / L"floppy" / L"K\u00C4.CFG"));
    EXPECT_TRUE(files.exists("a:\\k\x8E.cfg")) << "letter case does not matter";

    DriveMap read;
    EXPECT_EQ(read_drive_entries("C=C:\\KESTRA;D=\\\\SERVER\\SHARE;E=e:/kestra", nullptr,
                                 Charset(Charset::Kind::kUtf8), read),
              "");
    EXPECT_EQ(read_drive_entries("C=KESTRA", nullptr, Charset(Charset::Kind::kUtf8), read),
              "KESTRA_DRIVES: \"C=KESTRA\": the folder of drive C must be absolute: start it "
              "with a drive and a backslash, as in C:\\KESTRA, with \\\\ or with ~/");
}

// The user's map file is in the folder of the user's settings (APPDATA), and ~ in it stands for
// the user's folder (USERPROFILE); KESTRA_DRIVES wins letter by letter.
TEST_F(WindowsFiles, UserMapIsReadFromTheSettingsFolder) {
    struct Variable {
        const char* name;
        std::string old;
        Variable(const char* n, const std::string& value) : name(n) {
            if (const char* was = std::getenv(n)) old = was;
            _putenv_s(name, value.c_str());
        }
        ~Variable() { _putenv_s(name, old.c_str()); }
    };
    std::string settings = dir.path().string() + "\\Roaming";
    fs::create_directories(dir.path() / "Roaming" / "kestra");
    dir.write("Roaming\\kestra\\drives", "C: ~/kestra-c\r\nA: E:\\floppy\r\n");
    Variable appdata("APPDATA", settings);
    Variable profile("USERPROFILE", "D:\\Users\\ann");
    Variable drives("KESTRA_DRIVES", "A=F:\\floppy");

    LoadedDrives loaded = load_drive_map(user_drive_settings(), Charset(Charset::Kind::kCp437));
    EXPECT_EQ(loaded.fault, "");
    ASSERT_NE(loaded.map.folder_of("C:KESTRA.CFG"), nullptr);
    EXPECT_EQ(*loaded.map.folder_of("C:KESTRA.CFG"), "D:\\Users\\ann/kestra-c");
    ASSERT_NE(loaded.map.folder_of("A:KESTRA.CFG"), nullptr);
    EXPECT_EQ(*loaded.map.folder_of("A:KESTRA.CFG"), "F:\\floppy");
}

TEST_F(WindowsFiles, StampChangesWhenTheFileChanges) {
    dir.write("KESTRA.CFG", kOld);
    FileStamp before = files.stamp("KESTRA.CFG");
    EXPECT_TRUE(before.present);
    EXPECT_EQ(files.stamp("kestra.cfg"), before);
    EXPECT_EQ(files.stamp(".\\KESTRA.CFG"), before);
    dir.write("KESTRA.CFG", "PANX=2\r\n\x1a");
    EXPECT_NE(files.stamp("KESTRA.CFG"), before);
    FileStamp none = files.stamp("NEW.CFG");
    EXPECT_FALSE(none.present);
    dir.write("NEW.CFG", "");
    EXPECT_NE(files.stamp("NEW.CFG"), none);
}

}  // namespace
}  // namespace platform
