// For the Windows tests: the folder of the test program, beside which the build puts what the
// tests start, and the system's own command interpreter.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace support {

inline std::filesystem::path own_folder() {
    wchar_t name[MAX_PATH];
    GetModuleFileNameW(nullptr, name, MAX_PATH);
    return std::filesystem::path(name).parent_path();
}

inline std::filesystem::path system_cmd() {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::filesystem::path(std::wstring(folder, length)) / "cmd.exe";
}

}  // namespace support
