// The DOS files on Windows: the W functions on names in UTF-16, handles, the system's errors as
// errno values, locks with LockFileEx and stamps with GetFileInformationByHandle.
#include "platform/file_system.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "platform/dos_names.h"
#include "platform/files.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

using win32::errno_of;
using win32::utf8_path;
using win32::wide_path;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handle_of(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

FileHandle file_of(HANDLE handle) {
    return reinterpret_cast<FileHandle>(handle);
}

// Sets errno for the system's last error and gives -1.
int failed() {
    errno = errno_of(GetLastError());
    return -1;
}

// Closes a handle of the system's own when it goes out of scope.
struct Handle {
    HANDLE handle;
    ~Handle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

// Opens a file or folder without reading or writing it, for what the system tells of it; links
// are followed.
HANDLE open_to_look(const std::wstring& path) {
    return CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool is_folder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The path of an open file with its links followed, in the form a user writes it (C:\...,
// \\server\share\...); empty when the system does not tell it.
std::string final_path(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(n);
    }
    constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
    constexpr std::wstring_view kLong = L"\\\\?\\";
    if (path.starts_with(kUnc)) return "\\\\" + utf8_path(std::wstring_view(path).substr(8));
    if (path.starts_with(kLong)) return utf8_path(std::wstring_view(path).substr(4));
    return utf8_path(path);
}

bool separator(char c) {
    return c == '\\' || c == '/';
}

// The length of a path's drive ("C:"), 0 for a path without one.
std::size_t drive_length(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

}  // namespace

FileHandle FileCalls::open(const char* path, OpenFor how) {
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    switch (how) {
        case OpenFor::kReading:
            break;
        case OpenFor::kUpdate:
            access = GENERIC_READ | GENERIC_WRITE;
            break;
        case OpenFor::kNewFile:
        case OpenFor::kNewOwnFile:
            access = GENERIC_WRITE;
            disposition = CREATE_NEW;
            break;
    }
    std::wstring wide = wide_path(path);
    HANDLE handle = CreateFileW(wide.c_str(), access, kShareAll, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return file_of(handle);
    DWORD error = GetLastError();
    // A folder does not open as a file; it is told as on POSIX.
    errno = error == ERROR_ACCESS_DENIED && is_folder(wide) ? EISDIR : errno_of(error);
    return kNoFile;
}

std::ptrdiff_t FileCalls::read(FileHandle file, void* buf, std::size_t n) {
    DWORD got = 0;
    DWORD asked = static_cast<DWORD>(std::min<std::size_t>(n, DWORD{1} << 30));
    if (ReadFile(handle_of(file), buf, asked, &got, nullptr)) return got;
    DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
    errno = errno_of(error);
    return -1;
}

std::ptrdiff_t FileCalls::write(FileHandle file, const void* buf, std::size_t n) {
    DWORD done = 0;
    DWORD asked = static_cast<DWORD>(std::min<std::size_t>(n, DWORD{1} << 30));
    if (WriteFile(handle_of(file), buf, asked, &done, nullptr)) return done;
    return failed();
}

int FileCalls::truncate(FileHandle file, std::int64_t length) {
    // Leaves the file's position where it is, as ftruncate does.
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = length;
    if (SetFileInformationByHandle(handle_of(file), FileEndOfFileInfo, &end, sizeof end)) return 0;
    return failed();
}

int FileCalls::flush(FileHandle file) {
    return FlushFileBuffers(handle_of(file)) ? 0 : failed();
}

int FileCalls::close(FileHandle file) {
    return CloseHandle(handle_of(file)) ? 0 : failed();
}

int FileCalls::rename(const char* from, const char* to) {
    // Write-through: the call returns once the rename is on the disk.
    if (MoveFileExW(wide_path(from).c_str(), wide_path(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return failed();
}

int FileCalls::unlink(const char* path) {
    return DeleteFileW(wide_path(path).c_str()) ? 0 : failed();
}

int FileCalls::stat(const char* path, FileInfo* info) {
    Handle file{open_to_look(wide_path(path))};
    if (file.handle == INVALID_HANDLE_VALUE) return failed();
    return file_system::info_of(file_of(file.handle), info);
}

int FileCalls::access_write(const char* path) {
    DWORD attributes = GetFileAttributesW(wide_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return failed();
    if ((attributes & FILE_ATTRIBUTE_READONLY) == 0) return 0;
    errno = EACCES;
    return -1;
}

namespace file_system {

std::string directory_of(const std::string& path) {
    std::size_t drive = drive_length(path);
    std::size_t last = path.find_last_of("\\/");
    if (last == std::string::npos || last < drive) return drive != 0 ? path.substr(0, 2) : ".";
    // The root of a drive keeps its backslash: "C:" alone is the current folder of C.
    if (last == drive) return path.substr(0, last + 1);
    return path.substr(0, last);
}

std::string base_of(const std::string& path) {
    std::size_t last = path.find_last_of("\\/");
    if (last == std::string::npos) return path.substr(drive_length(path));
    return path.substr(last + 1);
}

std::string joined(const std::string& folder, std::string_view name) {
    if (folder.empty() || separator(folder.back()) || folder.size() == drive_length(folder))
        return folder + std::string(name);
    return folder + "\\" + std::string(name);
}

std::string follow_links(const std::string& path) {
    Handle file{open_to_look(wide_path(path))};
    if (file.handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_CANT_RESOLVE_FILENAME ? std::string() : path;
    std::string followed = final_path(file.handle);
    return followed.empty() ? path : followed;
}

bool folder_is_there(const std::string& folder) {
    return is_folder(wide_path(folder));
}

int info_of(FileHandle file, FileInfo* info) {
    HANDLE handle = handle_of(file);
    *info = FileInfo{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        // A device such as CON or NUL, or a pipe.
        info->links = 1;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION about;
    if (!GetFileInformationByHandle(handle, &about)) return failed();
    info->kind = (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileInfo::kDirectory
                 : (about.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0  ? FileInfo::kOther
                                                                          : FileInfo::kRegular;
    info->links = about.nNumberOfLinks;
    info->size =
        static_cast<std::int64_t>((std::uint64_t{about.nFileSizeHigh} << 32) | about.nFileSizeLow);
    info->mode = about.dwFileAttributes;
    return 0;
}

int seek_to_start(FileHandle file) {
    LARGE_INTEGER start{};
    return SetFilePointerEx(handle_of(file), start, nullptr, FILE_BEGIN) ? 0 : failed();
}

bool give_what_old_has(FileHandle temp, const FileInfo& old) {
    // The attributes that a user sees or sets; the file's own security stays that which the
    // folder gives to new files.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = old.mode & kKept;
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle_of(temp), FileBasicInfo, &basic, sizeof basic) != 0;
}

void sync_directory(const std::string&) {
    // Nothing to do: the rename was written through to the disk.
}

std::int64_t process_id() {
    return GetCurrentProcessId();
}

bool has_ended(std::int64_t process) {
    if (process > std::numeric_limits<DWORD>::max()) return false;
    HANDLE handle =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    // No process of that number; one that may not be looked at is taken to run.
    if (handle == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    bool ended = GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
    CloseHandle(handle);
    return ended;
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide_path(joined(folder, "*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(utf8_path(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::string system_error_text(int error) {
    // The texts of POSIX, for the errors that the files give: msvcrt has none for some, and
    // others of its own.
    switch (error) {
        case kNoMedium:
            return "No medium found";
        case EROFS:
            return "Read-only file system";
        case EIO:
            return "Input/output error";
        case ENODEV:
            return "No such device";
        case ENOENT:
            return "No such file or directory";
        case EACCES:
            return "Permission denied";
        case EEXIST:
            return "File exists";
        case EMFILE:
            return "Too many open files";
        case ENOMEM:
            return "Cannot allocate memory";
        case ENOSPC:
            return "No space left on device";
        case EXDEV:
            return "Invalid cross-device link";
        case ENAMETOOLONG:
            return "File name too long";
        case EBUSY:
            return "Device or resource busy";
        case ELOOP:
            return "Too many levels of symbolic links";
        case EBADF:
            return "Bad file descriptor";
        case ENOTSUP:
            return "Operation not supported";
        case EISDIR:
            return "Is a directory";
        case EPERM:
            return "Operation not permitted";
        case EFBIG:
            return "File too large";
        case EINVAL:
            return "Invalid argument";
        default:
            return std::strerror(error);
    }
}

std::string absolute_place(const std::string& path) {
    std::wstring wide = wide_path(path);
    Handle file{open_to_look(wide)};
    if (file.handle != INVALID_HANDLE_VALUE) {
        std::string followed = final_path(file.handle);
        if (!followed.empty()) return followed;
    }
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size()) return path;
    full.resize(n);
    return utf8_path(full);
}

FileStamp stamp_of(const std::string& path) {
    FileStamp stamp;
    std::wstring wide = wide_path(path);
    Handle file{CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    bool readable = file.handle != INVALID_HANDLE_VALUE;
    if (!readable) file.handle = open_to_look(wide);
    BY_HANDLE_FILE_INFORMATION about;
    if (file.handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.handle, &about))
        return stamp;
    stamp.present = true;
    stamp.device = about.dwVolumeSerialNumber;
    stamp.file = (std::uint64_t{about.nFileIndexHigh} << 32) | about.nFileIndexLow;
    stamp.size =
        static_cast<std::int64_t>((std::uint64_t{about.nFileSizeHigh} << 32) | about.nFileSizeLow);
    // 100-nanosecond steps since 1601.
    constexpr std::int64_t k1970 = 116444736000000000;
    auto ticks =
        static_cast<std::int64_t>((std::uint64_t{about.ftLastWriteTime.dwHighDateTime} << 32) |
                                  about.ftLastWriteTime.dwLowDateTime);
    stamp.modified = (ticks - k1970) * 100;
    FileInfo info;
    if (!readable || info_of(file_of(file.handle), &info) != 0 || info.kind != FileInfo::kRegular)
        return stamp;
    std::string start;
    win32::read_up_to(file.handle, FileStamp::kStampBytes, start);
    stamp.hash = hash_of(start);
    return stamp;
}

}  // namespace file_system

namespace {

using namespace file_system;

// The one byte of a lock file that its lock covers.
bool lock_byte(HANDLE handle, DWORD flags) {
    OVERLAPPED at{};
    return LockFileEx(handle, flags, 0, 1, 0, &at) != 0;
}

// True when the file of the handle is to go once its handles are closed: a holder of its lock
// let it go.
bool going(HANDLE handle) {
    FILE_STANDARD_INFO info{};
    return GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info) &&
           info.DeletePending;
}

// True when the file at the path is going: it refuses every open until its last handle is
// closed, even one that asks for no access. A file the user may not open, or a folder where no
// file may be made, is not going: it has no lock to offer.
bool going(const std::wstring& path) {
    HANDLE probe = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(probe);
    return false;
}

}  // namespace

// The lock file goes with the lock: it is marked to be removed while still locked, so that a
// waiter that takes its lock next sees it going and makes a new one.
FileLock::~FileLock() {
    if (file_ == kNoFile) return;
    HANDLE handle = handle_of(file_);
    FILE_DISPOSITION_INFO remove{TRUE};
    SetFileInformationByHandle(handle, FileDispositionInfo, &remove, sizeof remove);
    OVERLAPPED at{};
    UnlockFileEx(handle, 0, 1, 0, &at);
    CloseHandle(handle);
}

std::optional<FileLock> Files::lock_for_change(std::string_view name) {
    std::optional<std::string> path = path_of(name);
    if (!path) return std::nullopt;
    std::string target = follow_links(*path);
    if (target.empty()) return FileLock{};
    // The lock is that of a hidden file beside the file, .<base>.lock, there while a change
    // holds it or waits for it: a handle held open on the file itself would stop a rename over
    // it on Windows, and so the replace that the lock guards. The same lock file serves while
    // there is no file yet.
    std::wstring lock_path =
        wide_path(joined(directory_of(target), "." + base_of(target) + ".lock"));
    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(lock_wait_ms_);
    auto wait = [&] {
        if (GetTickCount64() >= deadline) return false;
        Sleep(1);
        return true;
    };
    for (;;) {
        HANDLE handle =
            CreateFileW(lock_path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll,
                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() != ERROR_ACCESS_DENIED || !going(lock_path)) return FileLock{};
            if (!wait()) break;
            continue;
        }
        for (;;) {
            if (lock_byte(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY)) break;
            bool held = GetLastError() == ERROR_LOCK_VIOLATION;
            if (!held || !wait()) {
                CloseHandle(handle);
                if (!held) return FileLock{};
                errno = kLockHeld;
                return std::nullopt;
            }
        }
        FileLock lock{file_of(handle)};
        if (!going(handle)) return lock;
        // Taken from a holder that let its lock file go: let go of it too, as the lock leaves
        // this scope, and take the lock of the next one.
        if (!wait()) break;
    }
    errno = kLockHeld;
    return std::nullopt;
}

}  // namespace platform
