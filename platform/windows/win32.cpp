/*
 * Converts between the program's terms and those of Win32: paths from UTF-8 to UTF-16 and back,
 * reads from a handle into a string, and system error codes into errno values. Paths are UTF-8
 * here whatever the locale's character set is. The functions do not call one another; the one
 * state they touch is the process's error mode, which the first path conversion sets.
 */
#include "platform/windows/win32.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.h"
#include "platform/windows/wide_text.h"

namespace platform::win32 {

std::wstring wide_path(std::string_view path) {
    // Runs once, at the first conversion, and adds to the flags already set. With them a drive
    // without a disk makes the call fail with an error code instead of stopping the program at a
    // message box.
    static const bool quiet = [] {
        SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        return true;
    }();
    (void)quiet;
    return to_wide(path, Charset(Charset::Kind::kUtf8));
}

std::string utf8_path(std::wstring_view path) {
    return from_wide(path, Charset(Charset::Kind::kUtf8)).text;
}

// A read may give less than was asked, so it goes on until the limit or the end of the data;
// ending early still returns true. With most at 5000 it asks for 4096 bytes and then, if they all
// came, for 904. After a failed read, text keeps the chunks that were appended before it.
bool read_up_to(void* file, std::size_t most, std::string& text) {
    char chunk[4096];
    for (std::size_t left = most; left > 0;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, static_cast<DWORD>(std::min(sizeof chunk, left)), &got, nullptr))
            return false;
        if (got == 0) break;
        text.append(chunk, got);
        left -= got;
    }
    return true;
}

int errno_of(unsigned long error) {
    switch (error) {
        // The errors that DOS put to its critical-error handler (19 to 31, 34), and their
        // successors for the disks and devices of today.
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_NOT_READY:
        case ERROR_WRONG_DISK:
        case ERROR_NO_MEDIA_IN_DRIVE:
            return kNoMedium;
        case ERROR_BAD_UNIT:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_NOT_CONNECTED:
            return ENODEV;
        case ERROR_BAD_COMMAND:
        case ERROR_CRC:
        case ERROR_BAD_LENGTH:
        case ERROR_SEEK:
        case ERROR_NOT_DOS_DISK:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_OUT_OF_PAPER:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
        case ERROR_UNRECOGNIZED_MEDIA:
        // A connection lost during use counts as a device fault, while a server or share that
        // cannot be found is ENOENT below.
        case ERROR_UNEXP_NET_ERR:
        case ERROR_NETNAME_DELETED:
            return EIO;

        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_CURRENT_DIRECTORY:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
        case ERROR_COMMITMENT_LIMIT:
            return ENOMEM;
        // A program that the system will not start.
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_BAD_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        case ERROR_EXE_MARKED_INVALID:
            return ENOEXEC;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_BUSY:
        case ERROR_DRIVE_LOCKED:
        case ERROR_PATH_BUSY:
            return EBUSY;
        case ERROR_CANT_RESOLVE_FILENAME:
            return ELOOP;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_NOT_SUPPORTED:
            return ENOTSUP;
        // Codes not listed end here, and so does 0, so the result means something only after a
        // call that failed.
        default:
            return EINVAL;
    }
}

}  // namespace platform::win32
