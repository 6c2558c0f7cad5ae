// DOS files on POSIX, for every file operation of the programs: DOS names (backslashes, letter
// case), text mode, a crash-safe replace, and device errors put to the critical-error handler.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace platform {

// The system calls that open, read, write, flush, close, rename, remove and stat the files
// themselves. Tests derive from it to make any of them fail. The other calls of the file
// operations go to the system directly and cannot be made to fail this way: finding a name's
// letter case and following its links (lstat, opendir, readlink), the type of a file opened for
// reading (fstat), the write permission, permission bits and owner of a file replaced
// (faccessat, fchmod, fchown), the flush of its directory after the rename (open, fsync, close),
// and the search for the temporary files of killed saves (opendir, kill).
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buf, std::size_t n);
    virtual ssize_t write(int fd, const void* buf, std::size_t n);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int stat(const char* path, struct stat* st);
};

// True for the errors of a device rather than of a file or its name: the disk or medium failed,
// is missing, or cannot be written at all.
bool is_device_error(int error);

// read_text reads at most this many bytes of a file besides room for the text it keeps, whatever
// came of them, so that a file of nothing but CR bytes, or one that never ends, costs no more
// than any other. A real configuration holds a few CR bytes per line, far below this.
inline constexpr std::size_t kReadTextSlack = std::size_t{1} << 20;

class Files {
public:
    explicit Files(Dos& dos) : dos_(dos) {}
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    void use_calls(FileCalls& calls) { calls_ = &calls; }

    // Opens a file for reading in text mode and reads at most out.size() characters of its text
    // from at most out.size() + kReadTextSlack bytes of the file; a read error ends the text like
    // the end of the file. Gives the number of characters read, or nothing when the file does not
    // open.
    std::optional<std::size_t> read_text(std::string_view name, std::span<char> out);

    // True when a file of that name opens for reading; it is closed again at once.
    bool opens_for_reading(std::string_view name);

    // True when a file of that name exists (a directory is no file).
    bool exists(std::string_view name);

    struct Outcome {
        enum Stage { kDone, kNotCreated, kNotWritten } stage;
        int error;  // errno, when not done
    };
    // Writes the text in text mode as the file's new content, creating the file if needed. The
    // text goes to a temporary file beside the target, is flushed to disk and renamed over the
    // target, so that the old file stays whole whatever fails. A symbolic link is followed, and
    // the permission bits of a file replaced are kept. Once the file is replaced, the temporary
    // files that killed saves of the same file left beside it are removed.
    Outcome replace_text(std::string_view name, std::string_view text);

private:
    // Makes one system call; while it fails with a device error, the critical-error handler lets
    // the user choose between retrying it and letting it fail.
    template <class Call>
    auto attempt(Call call);
    // Opens a regular file for reading: gives its descriptor, or -1.
    int open_for_reading(std::string_view name);

    Dos& dos_;
    FileCalls system_calls_;
    FileCalls* calls_ = &system_calls_;
};

}  // namespace platform
