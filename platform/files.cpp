#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "common/ascii.h"
#include "platform/dos_names.h"
#include "platform/read_up_to.h"
#include "platform/text_mode.h"

namespace platform {

int FileCalls::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t FileCalls::read(int fd, void* buf, std::size_t n) {
    return ::read(fd, buf, n);
}
ssize_t FileCalls::write(int fd, const void* buf, std::size_t n) {
    return ::write(fd, buf, n);
}
int FileCalls::ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}
int FileCalls::fsync(int fd) {
    return ::fsync(fd);
}
int FileCalls::close(int fd) {
    return ::close(fd);
}
int FileCalls::rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileCalls::unlink(const char* path) {
    return ::unlink(path);
}
int FileCalls::stat(const char* path, struct stat* st) {
    return ::stat(path, st);
}
int FileCalls::access_write(const char* path) {
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS);
}

namespace {

std::string directory_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file that a path names once symbolic links are followed, even when the last link points
// to a file that does not exist yet. Gives an empty text for a loop of links.
std::string follow_links(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char link[4096];
        ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof link) return path;
        std::string to(link, static_cast<std::size_t>(n));
        if (to.front() != '/') to = directory_of(path) + "/" + to;
        path = to;
    }
    return {};
}

// Closes a descriptor when it goes out of scope, also when the program ends through a device
// error answered with Abort.
struct OpenFile {
    FileCalls& calls;
    int fd;
    ~OpenFile() {
        if (fd >= 0) calls.close(fd);
    }
};

// A temporary file that is removed again unless it has been renamed into place.
struct TempFile {
    FileCalls& calls;
    std::string path;
    int fd = -1;
    bool placed = false;
    ~TempFile() {
        if (fd >= 0) calls.close(fd);
        if (!placed && !path.empty()) calls.unlink(path.c_str());
    }
};

// Flushes a directory's entries, so that a rename into it survives a crash. Best effort: the
// new file is in place already, and some file systems cannot sync a directory.
void sync_directory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary files of a target are named .<base>.<pid>-<n>.tmp, after the process that writes
// them; this is the part before the pid.
std::string temp_name_start(std::string_view base) {
    return "." + std::string(base) + ".";
}

// The process that made a temporary file whose name begins with start; 0 for a name of any
// other shape.
pid_t temp_file_owner(std::string_view name, std::string_view start) {
    auto digits = [](std::string_view s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), ascii::is_digit);
    };
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() < start.size() + kEnd.size() || !name.starts_with(start) ||
        !name.ends_with(kEnd))
        return 0;
    name = name.substr(start.size(), name.size() - start.size() - kEnd.size());
    std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !digits(name.substr(0, dash)) ||
        !digits(name.substr(dash + 1)))
        return 0;
    pid_t pid = 0;
    if (std::from_chars(name.data(), name.data() + dash, pid).ec != std::errc{}) return 0;
    return pid;
}

// Removes the temporary files of base that saves left when their process was killed: those of
// processes that no longer run. A file of a running save (this process's own included), or one
// that will not go, stays.
void remove_orphans(FileCalls& calls, const std::string& dir, std::string_view base) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    std::string start = temp_name_start(base);
    while (const dirent* entry = ::readdir(d)) {
        pid_t owner = temp_file_owner(entry->d_name, start);
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH)
            calls.unlink((dir + "/" + entry->d_name).c_str());
    }
    ::closedir(d);
}

// Milliseconds of the monotonic clock.
std::int64_t now_ms() {
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

// Takes the exclusive lock of an open file, trying again every millisecond or two until the
// deadline. Gives 0, kLockHeld when it was held all along, or the errno of a file system that
// has no locks.
int take_lock(int fd, std::int64_t deadline_ms) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return errno;
        if (now_ms() >= deadline_ms) return kLockHeld;
        timespec pause{0, 1500000};
        ::nanosleep(&pause, nullptr);
    }
}

// True when the open file locked is still the one at the path, or, for a folder locked in
// place of a file, when there is still no file at the path.
bool still_at(const std::string& path, int fd, bool folder) {
    struct stat now;
    bool there = ::stat(path.c_str(), &now) == 0;
    if (folder) return !there && errno == ENOENT;
    struct stat held;
    return there && ::fstat(fd, &held) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}

// The absolute path of a file, its folder's links and dots resolved, so that two names of one
// file give one place.
std::string absolute_place(const std::string& path) {
    char* folder = ::realpath(directory_of(path).c_str(), nullptr);
    if (folder == nullptr) return path;
    std::string place(folder);
    std::free(folder);
    if (place.back() != '/') place += '/';
    return place + path.substr(path.rfind('/') + 1);
}

// FNV-1a, 64 bits.
std::uint64_t hash_of(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037u;
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash;
}

}  // namespace

std::string error_text(int error) {
    if (error == kLockHeld) return "another program is changing it";
    return std::strerror(error);
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool is_device_error(int error) {
    switch (error) {
        case EIO:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case EROFS:
            return true;
        default:
            return false;
    }
}

template <class Call>
auto Files::attempt(Call call) {
    for (;;) {
        auto result = call();
        if (result >= 0) return result;
        int error = errno;
        if (error == EINTR) continue;
        bool retry = is_device_error(error) && dos_ != nullptr && dos_->critical_error() == 1;
        errno = error;
        if (!retry) return result;
    }
}

std::optional<std::string> Files::path_of(std::string_view name) {
    if (const std::string* top = drives_.folder_of(name)) {
        // A drive's folder that is missing, or cannot be reached, is a drive without its
        // medium.
        auto ready = [&] {
            struct stat st;
            if (::stat(top->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
            errno = ENOMEDIUM;
            return -1;
        };
        if (attempt(ready) != 0) return std::nullopt;
    }
    return dos_path(name, drives_);
}

int Files::open_for_reading(std::string_view name) {
    std::optional<std::string> path = path_of(name);
    if (!path) return -1;
    // Non-blocking, so that a FIFO of that name cannot hang the program; it is refused below.
    OpenFile file{*calls_, attempt([&] {
                      return calls_->open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
                  })};
    if (file.fd < 0) return -1;
    struct stat st;
    if (::fstat(file.fd, &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return std::exchange(file.fd, -1);
}

std::optional<std::size_t> Files::read_text(std::string_view name, std::span<char> out,
                                            TextModeNotes* notes, int* read_error) {
    if (read_error != nullptr) *read_error = 0;
    OpenFile file{*calls_, open_for_reading(name)};
    if (file.fd < 0) return std::nullopt;

    TextModeReader reader(out, notes);
    char chunk[4096];
    // Only a regular file opens for reading, so a read that goes on through CR bytes ends with
    // the file.
    while (!reader.ended()) {
        ssize_t n = attempt([&] { return calls_->read(file.fd, chunk, sizeof chunk); });
        if (n < 0 && read_error != nullptr) *read_error = errno;
        if (n <= 0) break;
        reader.feed({chunk, static_cast<std::size_t>(n)});
    }
    return reader.size();
}

bool Files::opens_for_reading(std::string_view name) {
    OpenFile file{*calls_, open_for_reading(name)};
    return file.fd >= 0;
}

bool Files::exists(std::string_view name) {
    std::optional<std::string> path = path_of(name);
    if (!path) return false;
    struct stat st;
    return attempt([&] { return calls_->stat(path->c_str(), &st); }) == 0 && S_ISREG(st.st_mode);
}

std::optional<FileLock> Files::lock_for_change(std::string_view name) {
    std::optional<std::string> path = path_of(name);
    if (!path) return std::nullopt;
    std::string target = follow_links(*path);
    if (target.empty()) return FileLock{};
    std::int64_t deadline = now_ms() + lock_wait_ms_;
    for (;;) {
        // Non-blocking, so that a FIFO of that name cannot hang the program. A file the user may
        // not read may still be written, and a lock needs either.
        bool folder = false;
        int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            folder = true;
        }
        if (fd < 0) return FileLock{};
        FileLock lock(fd);
        if (int error = take_lock(fd, deadline); error != 0) {
            if (error != kLockHeld) return FileLock{};
            errno = kLockHeld;
            return std::nullopt;
        }
        if (still_at(target, fd, folder)) return lock;
        if (now_ms() >= deadline) {
            errno = kLockHeld;
            return std::nullopt;
        }
    }
}

FileStamp Files::stamp(std::string_view name) {
    FileStamp stamp;
    std::string path = dos_path(name, drives_);
    std::string target = follow_links(path);
    if (target.empty()) target = path;
    stamp.place = absolute_place(target);
    OpenFile file{system_calls_, ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat st;
    if (file.fd >= 0 ? ::fstat(file.fd, &st) != 0 : ::stat(target.c_str(), &st) != 0) return stamp;
    stamp.present = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    if (file.fd < 0 || !S_ISREG(st.st_mode)) return stamp;
    std::string start;
    read_up_to(file.fd, FileStamp::kStampBytes, start);
    stamp.hash = hash_of(start);
    return stamp;
}

Files::Outcome Files::replace_text(std::string_view name, std::string_view text) {
    std::optional<std::string> path = path_of(name);
    if (!path) return {Outcome::kNotCreated, errno};
    std::string target = follow_links(*path);
    if (target.empty()) return {Outcome::kNotCreated, ELOOP};

    struct stat st;
    bool replacing = attempt([&] { return calls_->stat(target.c_str(), &st); }) == 0;
    if (replacing) {
        if (S_ISDIR(st.st_mode)) return {Outcome::kNotCreated, EISDIR};
        if (!S_ISREG(st.st_mode)) return {Outcome::kNotCreated, EPERM};
        // A file the user may not write stays as it is, though its directory would allow the
        // rename.
        if (attempt([&] { return calls_->access_write(target.c_str()); }) != 0)
            return {Outcome::kNotCreated, errno};
    } else if (errno != ENOENT) {
        return {Outcome::kNotCreated, errno};
    }

    std::string bytes = to_file_bytes(text);
    std::optional<Outcome> outcome;
    // A rename would split a file of several links from its other names.
    if (!replacing || st.st_nlink == 1)
        outcome = replace_by_rename(target, replacing ? &st : nullptr, bytes);
    if (!outcome) outcome = write_in_place(target, bytes);
    if (outcome->stage == Outcome::kDone)
        remove_orphans(*calls_, directory_of(target), target.substr(target.rfind('/') + 1));
    return *outcome;
}

std::optional<Files::Outcome> Files::replace_by_rename(const std::string& target,
                                                       const struct stat* old,
                                                       std::string_view bytes) {
    // What makes an existing file go the other way: the system refuses the temporary file or
    // the rename (a folder the user may not write, a sticky folder, a file mounted on its own).
    auto refused = [old](int error) {
        return old != nullptr && (error == EACCES || error == EPERM || error == EBUSY);
    };
    std::string dir = directory_of(target);
    std::string base = target.substr(target.rfind('/') + 1);
    TempFile temp{*calls_, {}};
    for (int n = 0;; ++n) {
        temp.path = dir + "/" + temp_name_start(base) + std::to_string(::getpid()) + "-" +
                    std::to_string(n) + ".tmp";
        temp.fd = attempt([&] {
            return calls_->open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                old != nullptr ? 0600 : 0666);
        });
        if (temp.fd >= 0) break;
        int error = errno;
        temp.path.clear();
        if (refused(error)) return std::nullopt;
        if (error != EEXIST || n == 99) return Outcome{Outcome::kNotCreated, error};
    }
    if (old != nullptr) {
        // The new file must stand for the old one: same owner, group and permission bits, as
        // when root edits a user's file. Where the system does not allow it, the file is
        // written in place.
        // The owner first: a change of owner can clear the set-id bits.
        mode_t mode = old->st_mode & 07777;
        [[maybe_unused]] int owned = ::fchown(temp.fd, old->st_uid, old->st_gid);
        [[maybe_unused]] int moded = ::fchmod(temp.fd, mode);
        struct stat now;
        if (::fstat(temp.fd, &now) != 0 || (now.st_mode & 07777) != mode ||
            now.st_uid != old->st_uid || now.st_gid != old->st_gid)
            return std::nullopt;
    }

    if (int error = write_all(temp.fd, bytes); error != 0)
        return Outcome{Outcome::kNotWritten, error};
    if (attempt([&] { return calls_->fsync(temp.fd); }) != 0)
        return Outcome{Outcome::kNotWritten, errno};
    // A close is never repeated: the descriptor is gone even when it reports an error.
    int closed = calls_->close(temp.fd);
    temp.fd = -1;
    if (closed != 0) return Outcome{Outcome::kNotWritten, errno};
    if (attempt([&] { return calls_->rename(temp.path.c_str(), target.c_str()); }) != 0) {
        int error = errno;
        if (refused(error)) return std::nullopt;
        return Outcome{Outcome::kNotWritten, error};
    }
    temp.placed = true;
    sync_directory(dir);
    return Outcome{Outcome::kDone, 0};
}

Files::Outcome Files::write_in_place(const std::string& target, std::string_view bytes) {
    // Read as well as written, for the bytes held. Non-blocking, so that a FIFO put in the
    // file's place since the check cannot hang the program; it is refused below.
    OpenFile file{*calls_, attempt([&] {
                      return calls_->open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC, 0);
                  })};
    if (file.fd < 0) return {Outcome::kNotCreated, errno};
    struct stat st;
    if (::fstat(file.fd, &st) != 0) return {Outcome::kNotCreated, errno};
    if (!S_ISREG(st.st_mode)) return {Outcome::kNotCreated, EPERM};
    if (st.st_size > kInPlaceMost) return {Outcome::kNotCreated, EFBIG};

    // Every byte the new text writes over or cuts off.
    std::string held(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < held.size()) {
        ssize_t n =
            attempt([&] { return calls_->read(file.fd, held.data() + got, held.size() - got); });
        if (n < 0) return {Outcome::kNotCreated, errno};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    held.resize(got);

    int error = write_from_start(file.fd, bytes);
    if (error == 0) return {Outcome::kDone, 0};
    if (write_from_start(file.fd, held) != 0) return {Outcome::kDamaged, error};
    return {Outcome::kPutBack, error};
}

int Files::write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n =
            attempt([&] { return calls_->write(fd, bytes.data() + done, bytes.size() - done); });
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int Files::write_from_start(int fd, std::string_view bytes) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
    if (int error = write_all(fd, bytes); error != 0) return error;
    auto length = static_cast<off_t>(bytes.size());
    if (attempt([&] { return calls_->ftruncate(fd, length); }) != 0) return errno;
    if (attempt([&] { return calls_->fsync(fd); }) != 0) return errno;
    return 0;
}

}  // namespace platform
