// For tests: file system calls of which one kind fails with an error, after letting a number of
// its calls through.
#pragma once

#include <cerrno>

#include "platform/files.h"

namespace platform {

struct FailingCalls : FileCalls {
    enum Op {
        kNone,
        kOpen,
        kRead,
        kWrite,
        kTruncate,
        kFsync,
        kClose,
        kRename,
        kUnlink,
        kStat,
        kAccess
    };
    Op op = kNone;
    int error = 0;
    int skip = 0;   // calls of that kind that succeed first
    int times = 1;  // failures, then calls succeed again

    bool fails(Op o) {
        if (o != op || times == 0) return false;
        if (skip > 0) {
            --skip;
            return false;
        }
        --times;
        errno = error;
        return true;
    }
    int open(const char* p, int f, mode_t m) override {
        return fails(kOpen) ? -1 : FileCalls::open(p, f, m);
    }
    ssize_t read(int fd, void* b, std::size_t n) override {
        return fails(kRead) ? -1 : FileCalls::read(fd, b, n);
    }
    ssize_t write(int fd, const void* b, std::size_t n) override {
        return fails(kWrite) ? -1 : FileCalls::write(fd, b, n);
    }
    int ftruncate(int fd, off_t length) override {
        return fails(kTruncate) ? -1 : FileCalls::ftruncate(fd, length);
    }
    int fsync(int fd) override { return fails(kFsync) ? -1 : FileCalls::fsync(fd); }
    int close(int fd) override {
        // The descriptor is gone even when close reports an error, as on a network disk.
        int e = error;
        bool failing = fails(kClose);
        FileCalls::close(fd);
        if (failing) errno = e;
        return failing ? -1 : 0;
    }
    int rename(const char* a, const char* b) override {
        return fails(kRename) ? -1 : FileCalls::rename(a, b);
    }
    int unlink(const char* p) override { return fails(kUnlink) ? -1 : FileCalls::unlink(p); }
    int stat(const char* p, struct stat* st) override {
        return fails(kStat) ? -1 : FileCalls::stat(p, st);
    }
    int access_write(const char* p) override {
        return fails(kAccess) ? -1 : FileCalls::access_write(p);
    }
};

}  // namespace platform
