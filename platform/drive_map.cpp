#include "platform/drive_map.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/ascii.h"
#include "platform/host_files.h"
#include "platform/locale_text.h"

namespace platform {

namespace {

// A map file larger than this is taken for something else put in its place.
constexpr std::size_t kDriveFileMost = 64 * 1024;

// The place of a drive letter in the map, or -1 for any other character.
int drive_index(char letter) {
    char upper = ascii::to_upper(letter);
    return upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
}

// Blanks, and the CR that ends each line of a map written with DOS line ends.
constexpr std::string_view kBlanksAndCr = " \t\r";

bool absolute_folder(const char* folder) {
    return folder != nullptr && is_absolute_folder(folder);
}

// The folder of a drive as written in the map, with "~" or "~/" standing for HOME. Gives an
// empty text, or the fault.
std::string take_folder(int drive, std::string_view text, const char* home, std::string& folder) {
    std::string of_drive = std::string("the folder of drive ") + static_cast<char>('A' + drive);
    if (text.find('\0') != std::string_view::npos) return of_drive + " holds a NUL byte";
    if (text == "~" || text.starts_with("~/")) {
        if (!absolute_folder(home)) return of_drive + " starts with ~, but HOME is not set";
        folder = std::string(home) + std::string(text.substr(1));
        return {};
    }
    if (!is_absolute_folder(text)) return of_drive + " must be absolute: " + kAbsoluteFolderHint;
    folder = std::string(text);
    return {};
}

// Reads a whole map file into text. Gives an empty text, or the fault; a file that does not
// exist reads as an empty one.
std::string read_whole_file(const std::string& path, std::string& text) {
    std::string fault = read_host_file(path, kDriveFileMost + 1, text);
    if (fault.empty() && text.size() > kDriveFileMost)
        fault = "longer than " + std::to_string(kDriveFileMost) + " bytes";
    return fault;
}

// The two ways a map is written: the lines of the file and the entries of the variable.
struct MapForm {
    char end;              // ends an entry
    char mark;             // follows the drive letter
    bool comments;         // an entry that starts with # is a comment
    bool may_unmap;        // an entry without a folder unmaps its drive
    const char* expected;  // what an entry must look like
    const char* places;    // the entries, in a message
};
constexpr MapForm kFileForm{
    .end = '\n',
    .mark = ':',
    .comments = true,
    .may_unmap = false,
    .expected = "expected a drive letter, a colon and a folder, as in C: /srv/kestra/c",
    .places = "lines",
};
constexpr MapForm kVariableForm{
    .end = ';',
    .mark = '=',
    .comments = false,
    .may_unmap = true,
    .expected = "expected a drive letter, \"=\" and a folder, as in C=/srv/kestra/c",
    .places = "entries",
};

// Reads the entries of a map into the map. Gives an empty text, or the first fault after
// where(number, entry), which says where it is.
template <class Where>
std::string read_map(std::string_view text, const MapForm& form, Where where, const char* home,
                     DriveMap& map) {
    std::array<int, 26> mapped_by{};  // the entry that mapped each drive, counted from 1
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find(form.end);
        std::string_view entry = ascii::trimmed(text.substr(0, end), kBlanksAndCr);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (entry.empty() || (form.comments && entry.starts_with('#'))) continue;

        int drive = entry.size() >= 2 && entry[1] == form.mark ? drive_index(entry[0]) : -1;
        if (drive < 0) return where(number, entry) + form.expected;
        char letter = static_cast<char>('A' + drive);
        std::string_view written = ascii::trimmed(entry.substr(2), kBlanksAndCr);
        std::string folder;
        if (written.empty() && !form.may_unmap)
            return where(number, entry) + "no folder after " + letter + form.mark;
        if (!written.empty()) {
            if (std::string fault = take_folder(drive, written, home, folder); !fault.empty())
                return where(number, entry) + fault;
        }
        if (int before = std::exchange(mapped_by[static_cast<std::size_t>(drive)], number)) {
            return where(number, entry) + "drive " + letter + " is mapped twice, in " +
                   form.places + " " + std::to_string(before) + " and " + std::to_string(number);
        }
        map.map(letter, std::move(folder));
    }
    return {};
}

}  // namespace

void DriveMap::map(char letter, std::string folder) {
    int drive = drive_index(letter);
    if (drive >= 0) folders_[static_cast<std::size_t>(drive)] = std::move(folder);
}

const std::string* DriveMap::folder_of(std::string_view name) const {
    if (name.size() < 2 || name[1] != ':') return nullptr;
    int drive = drive_index(name[0]);
    if (drive < 0) return nullptr;
    const std::string& folder = folders_[static_cast<std::size_t>(drive)];
    return folder.empty() ? nullptr : &folder;
}

std::string DriveMap::missing_folder_text(std::string_view name, Charset charset) const {
    const std::string* folder = folder_of(name);
    if (folder == nullptr) return {};
    return std::string("drive ") + ascii::to_upper(name[0]) + ": is mapped to " +
           escape_controls(*folder, charset) + ", which is not there";
}

std::string path_inside_drive(std::string_view path, char separator) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t end = std::min(path.find_first_of("/\\", i), path.size());
        std::string_view part = path.substr(i, end - i);
        i = end + 1;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    std::string joined;
    for (std::string_view part : parts) {
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

std::string drive_file_path(const char* xdg_config_home, const char* home) {
    constexpr std::string_view kName = "/kestra/drives";
    if (absolute_folder(xdg_config_home)) return std::string(xdg_config_home) + std::string(kName);
    if (absolute_folder(home)) return std::string(home) + "/.config" + std::string(kName);
    return {};
}

std::string read_drive_lines(std::string_view text, std::string_view file, const char* home,
                             Charset charset, DriveMap& map) {
    auto where = [&](int number, std::string_view) {
        return escape_controls(file, charset) + ":" + std::to_string(number) + ": ";
    };
    return read_map(text, kFileForm, where, home, map);
}

std::string read_drive_entries(std::string_view text, const char* home, Charset charset,
                               DriveMap& map) {
    auto where = [charset](int, std::string_view entry) {
        return std::string(kDrivesVariable) + ": \"" + escape_controls(entry, charset) + "\": ";
    };
    return read_map(text, kVariableForm, where, home, map);
}

LoadedDrives load_drive_map(const DriveSettings& settings, Charset charset) {
    LoadedDrives loaded;
    std::string path = drive_file_path(settings.xdg_config_home, settings.home);
    if (!path.empty()) {
        std::string text;
        if (std::string fault = read_whole_file(path, text); !fault.empty()) {
            loaded.fault = escape_controls(path, charset) + ": " + escape_controls(fault, charset);
            return loaded;
        }
        loaded.fault = read_drive_lines(text, path, settings.home, charset, loaded.map);
        if (!loaded.fault.empty()) return loaded;
    }
    if (settings.drives != nullptr)
        loaded.fault = read_drive_entries(settings.drives, settings.home, charset, loaded.map);
    return loaded;
}

}  // namespace platform
