// DOS files on this system, for every file operation of the programs: DOS names (backslashes,
// letter case), text mode, a replace that never loses the old file, and device errors put to the
// critical-error handler.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos.h"
#include "platform/drive_map.h"
#include "platform/text_mode.h"

namespace platform {

// An open file of the system: a descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// What a file is opened for.
enum class OpenFor {
    kReading,     // an existing file
    kUpdate,      // an existing file, read and written
    kNewFile,     // a file of a name not taken yet, written; as the umask lets every user read it
    kNewOwnFile,  // the same, that at first only its owner may read or write
};

// What the system tells of a file by its name.
struct FileInfo {
    enum Kind { kRegular, kDirectory, kOther } kind = kOther;
    std::uint64_t links = 0;
    std::int64_t size = 0;
    // What a file that replaces it must be given again: on POSIX the permission bits (07777),
    // owner and group; on Windows the attributes (FILE_ATTRIBUTE_*).
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

// The system calls that open, read, write, cut, flush, close, rename, remove, stat and check
// the write permission of the files themselves. Tests derive from it to make any of them fail.
// A call that fails gives -1 (kNoFile for open) with errno set; on Windows the system's error
// is put in the errno that stands for it (ERROR_NOT_READY as kNoMedium, ERROR_ACCESS_DENIED as
// EACCES, ...). The other calls of the file operations go to the system directly and cannot be
// made to fail this way: the check that a mapped drive's folder is there, finding a name's
// letter case and following its links, the type and size of a file opened, the owner and
// attributes given to a temporary file, the return to the start of a file written in place, the
// flush of a directory after a rename, the search for the temporary files of killed saves, and
// the locks and stamps of files.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual FileHandle open(const char* path, OpenFor how);
    virtual std::ptrdiff_t read(FileHandle file, void* buf, std::size_t n);
    virtual std::ptrdiff_t write(FileHandle file, const void* buf, std::size_t n);
    virtual int truncate(FileHandle file, std::int64_t length);
    virtual int flush(FileHandle file);  // to the disk
    virtual int close(FileHandle file);
    // Replaces a file that the name to stands for.
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    // Links followed.
    virtual int stat(const char* path, FileInfo* info);
    // Whether this process may write the file: on POSIX faccessat with the effective ids; on
    // Windows, whether the file lacks the read-only attribute.
    virtual int access_write(const char* path);
};

// The errno of a drive without its medium: a floppy drive without its disk, or a mapped drive
// whose folder is missing. mingw's errno.h has no ENOMEDIUM; the number stands for it there.
#ifdef _WIN32
inline constexpr int kNoMedium = 1000;
#else
inline constexpr int kNoMedium = ENOMEDIUM;
#endif

// True for the errors of a device rather than of a file or its name: the disk or medium failed,
// is missing, or cannot be written at all.
bool is_device_error(int error);

// The errno of a change that found the file's lock held by another program for the whole wait.
inline constexpr int kLockHeld = EWOULDBLOCK;

// The system's description of an error, as messages give it; kLockHeld says that another program
// is changing the file.
std::string error_text(int error);

// The lock that a change of a file holds from its read of the file to the end of its write, so
// that the programs changing one file follow one another. Released when destroyed; the system
// releases it too when its holder dies. An empty one holds nothing.
class FileLock {
public:
    FileLock() = default;
    explicit FileLock(FileHandle file) : file_(file) {}
    FileLock(FileLock&& other) noexcept : file_(std::exchange(other.file_, kNoFile)) {}
    FileLock& operator=(FileLock&& other) noexcept {
        std::swap(file_, other.file_);
        return *this;
    }
    ~FileLock();

    bool holds() const { return file_ != kNoFile; }

private:
    FileHandle file_ = kNoFile;
};

// What the file at a name was when a stamp was taken: where it is, and enough of what it holds
// to tell whether another program has changed or replaced it since.
struct FileStamp {
    std::string place;  // the file's absolute path, links followed
    bool present = false;
    std::uint64_t device = 0;  // the device, or on Windows the volume's serial number
    std::uint64_t file = 0;    // the inode, or on Windows the file index
    std::int64_t size = 0;
    std::int64_t modified = 0;  // the time of its last change, in nanoseconds since 1970
    std::uint64_t hash = 0;     // of its first kStampBytes bytes

    // A configuration is a few KiB; a larger file is told apart beyond this by size and time.
    static constexpr std::size_t kStampBytes = 64 * 1024;

    bool operator==(const FileStamp&) const = default;
};

class Files {
public:
    // Device errors are put to the critical-error handler of dos; without a dos, as in the
    // command-line modes, which never ask, they fail at once.
    explicit Files(Dos& dos) : dos_(&dos) {}
    Files() = default;
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    void use_calls(FileCalls& calls) { calls_ = &calls; }
    // The drives that names with a drive letter are looked up on. A mapped drive whose folder
    // is missing is not ready: each operation on a name on it is a device error, put to the
    // critical-error handler, which may retry once the folder is there.
    void use_drives(DriveMap drives) { drives_ = std::move(drives); }
    const DriveMap& drives() const { return drives_; }

    // Opens a file for reading in text mode and reads at most out.size() characters of its text:
    // the CR bytes dropped count for nothing, so the read stops only once the text fills out, at
    // a Ctrl-Z or at the end of the file; a read error ends the text like the end of the file.
    // Gives the number of characters read, or nothing, with errno set, when the file does not
    // open. With notes, reads on past the text as far as the notes need; read_error, when
    // given, gets the errno of a read that failed, or 0.
    std::optional<std::size_t> read_text(std::string_view name, std::span<char> out,
                                         TextModeNotes* notes = nullptr, int* read_error = nullptr);

    // True when a file of that name opens for reading; it is closed again at once. When it does
    // not, errno says why.
    bool opens_for_reading(std::string_view name);

    // True when a file of that name exists (a directory is no file).
    bool exists(std::string_view name);

    struct Outcome {
        enum Stage {
            kDone,
            kNotCreated,  // nothing was written: the file could not be created or opened
            kNotWritten,  // a write failed; the old file is whole, or there was none
            kPutBack,     // a write over the file failed, and its old bytes are back
            kDamaged,     // a write over the file failed, and so did putting its old bytes back
        } stage;
        int error;  // errno of the failure, when not done
    };
    // Writes the text in text mode as the file's new content, creating the file if needed; a
    // symbolic link is followed. A new file, or one that the new one can stand for in every way
    // (one link; owner, group and permission bits that can be given again), is replaced by a
    // temporary file beside it, flushed to disk and renamed over it, so that the old file stays
    // whole whatever fails. Any other file, or one beside which no temporary file may be made
    // or over which none may be renamed, is written in place: its old bytes are held, the new
    // ones written over them from the start, the file cut to their length and flushed to disk;
    // when that fails, the held bytes are written back. Once the file is replaced, the
    // temporary files that killed saves of the same file left beside it are removed.
    Outcome replace_text(std::string_view name, std::string_view text);

    // The largest file that a save writes in place: its old bytes are held in memory.
    static constexpr std::int64_t kInPlaceMost = std::int64_t{1} << 20;

    // Takes the lock of the file of that name for a change, waiting while another program holds
    // it. The lock is that of the file the name stands for once it is taken (a change that
    // replaced the file meanwhile leaves the old one locked, so it is taken again on the new
    // one), or, while there is no such file, that of its folder, which the writers of a new file
    // share; on Windows, that of a hidden lock file beside the file, .<name>.lock, which stays
    // there. Gives nothing, with errno set, when the name's drive is not ready or the lock stays
    // held for the whole wait (kLockHeld); an empty lock where none can be taken (nothing there
    // to open, or a file system without locks), so that the change meets its own fault.
    std::optional<FileLock> lock_for_change(std::string_view name);
    // How long lock_for_change waits for a lock that another program holds.
    void set_lock_wait(int milliseconds) { lock_wait_ms_ = milliseconds; }
    static constexpr int kLockWaitMs = 5000;

    // The file of that name as it is now. Asks no question: a drive that is not ready gives a
    // stamp of no file.
    FileStamp stamp(std::string_view name);

private:
    // Makes one system call; while it fails with a device error, the critical-error handler lets
    // the user choose between retrying it and letting it fail.
    template <class Call>
    auto attempt(Call call);
    // The path on this system of a DOS name; nothing, with errno set, when its drive is not
    // ready and the user lets that fail.
    std::optional<std::string> path_of(std::string_view name);
    // Opens a regular file for reading: gives it, or kNoFile.
    FileHandle open_for_reading(std::string_view name);
    // The two ways of replace_text. The first gives nothing when the file is to be written in
    // place instead; old is the file replaced, or null for a new one.
    std::optional<Outcome> replace_by_rename(const std::string& target, const FileInfo* old,
                                             std::string_view bytes);
    Outcome write_in_place(const std::string& target, std::string_view bytes);
    // Writes all the bytes at the file's offset. Gives 0, or the errno of the write that failed.
    int write_all(FileHandle file, std::string_view bytes);
    // Writes the bytes over an open file from its start, cuts it to their length and flushes it
    // to disk. Gives 0, or the errno of the step that failed.
    int write_from_start(FileHandle file, std::string_view bytes);

    Dos* dos_ = nullptr;
    DriveMap drives_;
    FileCalls system_calls_;
    FileCalls* calls_ = &system_calls_;
    int lock_wait_ms_ = kLockWaitMs;
};

}  // namespace platform
