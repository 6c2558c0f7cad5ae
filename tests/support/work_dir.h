// For tests: a fresh, empty directory that is the working directory while it lives.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"

namespace platform {

// The files a test loads and saves are its own, and relative names find them.
class WorkDir {
public:
    WorkDir() : folder_("kescfg"), old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path());
    }
    ~WorkDir() { std::filesystem::current_path(old_); }  // the folder goes after
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path() / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const { return support::read_file(path() / name); }
    // The names in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    support::TempFolder folder_;
    std::filesystem::path old_;
};

}  // namespace platform
