// A failing disk for the reliability campaigns, preloaded into the real kescfg: fsync or write
// on a regular file fails with EIO while the environment asks for it.
//   KES_EIO_CALL   "fsync" or "write": the call that fails; unset, nothing fails
//   KES_EIO_TIMES  how many of those calls fail before they work again; unset, every one
//   KES_EIO_LOG    a file that gets one byte per failure made, so that a test can count them
// Writes to the terminal and to pipes always go through.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);
using FsyncFn = int (*)(int);

// The next definition in the search order: the sanitizers' interceptor or the C library.
template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

WriteFn real_write() {
    static WriteFn fn = next<WriteFn>("write");
    return fn;
}

bool regular_file(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

void log_failure() {
    const char* path = std::getenv("KES_EIO_LOG");
    if (path == nullptr) return;
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    [[maybe_unused]] ssize_t n = real_write()(fd, "x", 1);
    close(fd);
}

// True when this call of `call` on fd is to fail; counts the failure.
bool should_fail(const char* call, int fd) {
    const char* which = std::getenv("KES_EIO_CALL");
    if (which == nullptr || std::strcmp(which, call) != 0 || !regular_file(fd)) return false;
    static long left = [] {
        const char* times = std::getenv("KES_EIO_TIMES");
        return times != nullptr ? std::strtol(times, nullptr, 10) : -1;
    }();
    if (left == 0) return false;
    if (left > 0) --left;
    log_failure();
    return true;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
    if (should_fail("write", fd)) {
        errno = EIO;
        return -1;
    }
    return real_write()(fd, buf, n);
}

extern "C" int fsync(int fd) {
    if (should_fail("fsync", fd)) {
        errno = EIO;
        return -1;
    }
    static FsyncFn real = next<FsyncFn>("fsync");
    return real(fd);
}
