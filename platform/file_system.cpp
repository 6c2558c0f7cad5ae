// The DOS files on POSIX: the system calls, names with '/', links, locks with flock and stamps
// with stat.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#include "platform/dos_names.h"
#include "platform/files.h"
#include "platform/read_up_to.h"

namespace platform {

namespace {

int descriptor(FileHandle file) {
    return static_cast<int>(file);
}

FileInfo info_from(const struct stat& st) {
    FileInfo info;
    info.kind = S_ISREG(st.st_mode)   ? FileInfo::kRegular
                : S_ISDIR(st.st_mode) ? FileInfo::kDirectory
                                      : FileInfo::kOther;
    info.links = st.st_nlink;
    info.size = st.st_size;
    info.mode = st.st_mode & 07777;
    info.owner = st.st_uid;
    info.group = st.st_gid;
    return info;
}

// Closes a descriptor of the system's own when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileHandle FileCalls::open(const char* path, OpenFor how) {
    // Non-blocking, so that a FIFO of that name cannot hang the program; the callers refuse it.
    switch (how) {
        case OpenFor::kReading:
            return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        case OpenFor::kUpdate:
            return ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
        case OpenFor::kNewFile:
            return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        case OpenFor::kNewOwnFile:
            return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    errno = EINVAL;
    return kNoFile;
}
std::ptrdiff_t FileCalls::read(FileHandle file, void* buf, std::size_t n) {
    return ::read(descriptor(file), buf, n);
}
std::ptrdiff_t FileCalls::write(FileHandle file, const void* buf, std::size_t n) {
    return ::write(descriptor(file), buf, n);
}
int FileCalls::truncate(FileHandle file, std::int64_t length) {
    return ::ftruncate(descriptor(file), static_cast<off_t>(length));
}
int FileCalls::flush(FileHandle file) {
    return ::fsync(descriptor(file));
}
int FileCalls::close(FileHandle file) {
    return ::close(descriptor(file));
}
int FileCalls::rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileCalls::unlink(const char* path) {
    return ::unlink(path);
}
int FileCalls::stat(const char* path, FileInfo* info) {
    struct stat st;
    if (::stat(path, &st) != 0) return -1;
    *info = info_from(st);
    return 0;
}
int FileCalls::access_write(const char* path) {
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS);
}

namespace file_system {

std::string directory_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string joined(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

// The file that a path names once symbolic links are followed, even when the last link points
// to a file that does not exist yet. Gives an empty text for a loop of links.
std::string follow_links(const std::string& name) {
    std::string path = name;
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

bool folder_is_there(const std::string& folder) {
    struct stat st;
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int info_of(FileHandle file, FileInfo* info) {
    struct stat st;
    if (::fstat(descriptor(file), &st) != 0) return -1;
    *info = info_from(st);
    return 0;
}

int seek_to_start(FileHandle file) {
    return ::lseek(descriptor(file), 0, SEEK_SET) == 0 ? 0 : -1;
}

bool give_what_old_has(FileHandle temp, const FileInfo& old) {
    // Same owner, group and permission bits. The owner first: a change of owner can clear the
    // set-id bits.
    int fd = descriptor(temp);
    auto mode = static_cast<mode_t>(old.mode);
    [[maybe_unused]] int owned = ::fchown(fd, old.owner, old.group);
    [[maybe_unused]] int moded = ::fchmod(fd, mode);
    struct stat now;
    return ::fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode && now.st_uid == old.owner &&
           now.st_gid == old.group;
}

void sync_directory(const std::string& dir) {
    // Some file systems cannot sync a directory; the new file is in place already.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::int64_t process_id() {
    return ::getpid();
}

bool has_ended(std::int64_t process) {
    if (process > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return names;
    while (const dirent* entry = ::readdir(d)) names.emplace_back(entry->d_name);
    ::closedir(d);
    return names;
}

std::string system_error_text(int error) {
    return std::strerror(error);
}

std::string absolute_place(const std::string& path) {
    char* folder = ::realpath(directory_of(path).c_str(), nullptr);
    if (folder == nullptr) return path;
    std::string place(folder);
    std::free(folder);
    if (place.back() != '/') place += '/';
    return place + path.substr(path.rfind('/') + 1);
}

FileStamp stamp_of(const std::string& path) {
    FileStamp stamp;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    Descriptor file{fd};
    struct stat st;
    if (fd >= 0 ? ::fstat(fd, &st) != 0 : ::stat(path.c_str(), &st) != 0) return stamp;
    stamp.present = true;
    stamp.device = st.st_dev;
    stamp.file = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    if (fd < 0 || !S_ISREG(st.st_mode)) return stamp;
    std::string start;
    read_up_to(fd, FileStamp::kStampBytes, start);
    stamp.hash = hash_of(start);
    return stamp;
}

}  // namespace file_system

namespace {

using namespace file_system;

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

}  // namespace

FileLock::~FileLock() {
    if (file_ != kNoFile) ::close(descriptor(file_));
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
        FileLock lock{FileHandle{fd}};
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

}  // namespace platform
