// DOS files on POSIX, for every file operation of the programs: DOS names (backslashes, letter
// case), text mode, a replace that never loses the old file, and device errors put to the
// critical-error handler.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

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

// The system calls that open, read, write, cut, flush, close, rename, remove, stat and check
// the write permission of the files themselves. Tests derive from it to make any of them fail.
// The other calls of the file operations go to the system directly and cannot be made to fail
// this way: the check that a mapped drive's folder is there (stat), finding a name's letter
// case and following its links (lstat, opendir, readlink), the type and size of a file opened
// (fstat), the permission bits and owner given to a temporary file (fchmod, fchown, fstat), the
// return to the start of a file written in place (lseek), the flush of a directory after a
// rename (open, fsync, close), the search for the temporary files of killed saves
// (opendir, kill), and the locks and stamps of files (open, flock, stat, read, close).
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buf, std::size_t n);
    virtual ssize_t write(int fd, const void* buf, std::size_t n);
    virtual int ftruncate(int fd, off_t length);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int stat(const char* path, struct stat* st);
    // Whether this process may write the file (faccessat with the effective ids).
    virtual int access_write(const char* path);
};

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
    explicit FileLock(int fd) : fd_(fd) {}
    FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileLock& operator=(FileLock&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileLock();

    bool holds() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// What the file at a name was when a stamp was taken: where it is, and enough of what it holds
// to tell whether another program has changed or replaced it since.
struct FileStamp {
    std::string place;  // the file's absolute path, links followed
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;  // the time of its last change, in nanoseconds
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
    static constexpr off_t kInPlaceMost = off_t{1} << 20;

    // Takes the lock of the file of that name for a change, waiting while another program holds
    // it. The lock is that of the file the name stands for once it is taken (a change that
    // replaced the file meanwhile leaves the old one locked, so it is taken again on the new
    // one), or, while there is no such file, that of its folder, which the writers of a new file
    // share. Gives nothing, with errno set, when the name's drive is not ready or the lock stays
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
    // Opens a regular file for reading: gives its descriptor, or -1.
    int open_for_reading(std::string_view name);
    // The two ways of replace_text. The first gives nothing when the file is to be written in
    // place instead; old is the file replaced, or null for a new one.
    std::optional<Outcome> replace_by_rename(const std::string& target, const struct stat* old,
                                             std::string_view bytes);
    Outcome write_in_place(const std::string& target, std::string_view bytes);
    // Writes all the bytes at the file's offset. Gives 0, or the errno of the write that failed.
    int write_all(int fd, std::string_view bytes);
    // Writes the bytes over an open file from its start, cuts it to their length and flushes it
    // to disk. Gives 0, or the errno of the step that failed.
    int write_from_start(int fd, std::string_view bytes);

    Dos* dos_ = nullptr;
    DriveMap drives_;
    FileCalls system_calls_;
    FileCalls* calls_ = &system_calls_;
    int lock_wait_ms_ = kLockWaitMs;
};

}  // namespace platform
