// For tests: a fresh, empty folder under the system's temporary directory, removed with all it
// holds when the test is done. The working directory stays as it is (WorkDir changes it).
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace support {

class TempFolder {
public:
    // The folder's name begins with prefix; the rest is random, and a name taken is passed by.
    explicit TempFolder(const std::string& prefix = "kes-test") {
        std::random_device random;
        const std::filesystem::path top = std::filesystem::temp_directory_path();
        do {
            path_ = top / (prefix + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace support
