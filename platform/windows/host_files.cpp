/*
 * Supplies the Windows side of the user's drive map: the environment values that say where its
 * entries come from, the test of whether a folder is absolute, and a bounded read of a host file.
 * The functions share no state, and the read reports failure as text, where an empty string means
 * no fault.
 */
#include "platform/host_files.h"

#include <windows.h>

#include <cstdlib>

#include "platform/drive_map.h"
#include "platform/file_system.h"
#include "platform/windows/win32.h"

namespace platform {

const char kAbsoluteFolderHint[] =
    "start it with a drive and a backslash, as in C:\\KESTRA, with \\\\ or with ~/";

const char kDriveMapHelp[] =
    "Drives: a DOS name with a drive letter, such as C:\\KESTRA\\DRV\\PD04.DRV, is on\n"
    "that drive of the system, unless the drive map maps its letter to a folder:\n"
    "from %APPDATA%\\kestra\\drives (a line such as \"C: D:\\kestra\\c\") and from\n"
    "KESTRA_DRIVES (such as \"C=D:\\kestra\\c;A=E:\\floppy\"), which wins letter by\n"
    "letter.\n";

// A variable that is not set gives a null pointer here, not an empty string.
DriveSettings user_drive_settings() {
    return {std::getenv("APPDATA"), std::getenv("USERPROFILE"), std::getenv(kDrivesVariable)};
}

bool is_absolute_folder(std::string_view folder) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    // The size test comes first so that the characters at 1 and 2 exist: "e:/kestra" passes, while
    // "C:" and "C:KESTRA" fail, being relative to the drive's current folder.
    bool letter = folder.size() >= 3 && ((folder[0] >= 'A' && folder[0] <= 'Z') ||
                                         (folder[0] >= 'a' && folder[0] <= 'z'));
    if (letter && folder[1] == ':' && separator(folder[2])) return true;
    return folder.size() >= 2 && separator(folder[0]) && separator(folder[1]);
}

std::string read_host_file(const std::string& path, std::size_t most, std::string& text) {
    HANDLE file = CreateFileW(win32::wide_path(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A missing file is no fault: text stays as the caller passed it.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "";
        return file_system::system_error_text(win32::errno_of(error));
    }
    std::string fault;
    BY_HANDLE_FILE_INFORMATION about;
    // Devices such as NUL can be opened too, so a successful open does not prove a file on disk.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &about) ||
        (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        fault = "not a regular file";
    // The error is fetched before CloseHandle, which could overwrite it.
    if (fault.empty() && !win32::read_up_to(file, most, text))
        fault = file_system::system_error_text(win32::errno_of(GetLastError()));
    CloseHandle(file);
    return fault;
}

}  // namespace platform
