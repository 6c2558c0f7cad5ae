// For tests: file system calls of which one kind fails with an error, after letting a number of
// its calls through.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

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
    FileHandle open(const char* p, OpenFor how) override {
        return fails(kOpen) ? kNoFile : FileCalls::open(p, how);
    }
    std::ptrdiff_t read(FileHandle fd, void* b, std::size_t n) override {
        return fails(kRead) ? -1 : FileCalls::read(fd, b, n);
    }
    std::ptrdiff_t write(FileHandle fd, const void* b, std::size_t n) override {
        return fails(kWrite) ? -1 : FileCalls::write(fd, b, n);
    }
    int truncate(FileHandle fd, std::int64_t length) override {
        return fails(kTruncate) ? -1 : FileCalls::truncate(fd, length);
    }
    int flush(FileHandle fd) override { return fails(kFsync) ? -1 : FileCalls::flush(fd); }
    int close(FileHandle fd) override {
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
    int stat(const char* p, FileInfo* info) override {
        return fails(kStat) ? -1 : FileCalls::stat(p, info);
    }
    int access_write(const char* p) override {
        return fails(kAccess) ? -1 : FileCalls::access_write(p);
    }
};

}  // namespace platform
