#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <optional>

#include "common/ascii.h"

namespace platform {

namespace {

// The entry of dir that equals name but for letter case; of several, the first by byte order,
// so that the choice does not depend on the order of the directory.
std::optional<std::string> find_ignoring_case(const std::string& dir, std::string_view name) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(d)) {
        std::string_view candidate = entry->d_name;
        if (ascii::equal_ignoring_case(candidate, name) && (!found || candidate < *found))
            found = std::string(candidate);
    }
    ::closedir(d);
    return found;
}

// The path of the components of path, separated by '/', below out ("" for the current
// directory, "/" or a folder), each found whatever its letter case.
std::string find_below(std::string out, std::string_view path) {
    std::size_t i = 0;
    bool look = true;  // false once a directory on the way does not exist
    while (i < path.size()) {
        std::size_t end = path.find('/', i);
        if (end == std::string_view::npos) end = path.size();
        std::string part(path.substr(i, end - i));
        i = end + 1;
        if (part.empty()) continue;
        std::string dir = out.empty() ? "." : out;
        if (!out.empty() && out.back() != '/') out += '/';
        if (look && part != "." && part != "..") {
            struct stat st;
            if (::lstat((out + part).c_str(), &st) != 0) {
                if (std::optional<std::string> match = find_ignoring_case(dir, part))
                    part = *match;
                else
                    look = false;
            }
        }
        out += part;
    }
    return out;
}

}  // namespace

std::string dos_path(std::string_view name, const DriveMap& drives) {
    std::string path(name);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    if (const std::string* top = drives.folder_of(name))
        return find_below(*top, path_inside_drive(path.substr(2), '/'));
    return find_below(path.starts_with('/') ? "/" : "", path);
}

}  // namespace platform
