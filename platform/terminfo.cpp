#include "platform/terminfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>

#include "platform/read_up_to.h"

namespace platform::terminfo {

namespace {

// The two formats of term(5): numbers as 16-bit and as 32-bit integers. The header is the same.
constexpr int kMagic16 = 0432;
constexpr int kMagic32 = 01036;
constexpr std::size_t kHeaderSize = 12;

// ncurses writes no entry larger than this.
constexpr std::size_t kLargestEntry = 32768;

constexpr const char* kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// The little-endian 16-bit integer at byte offset at.
int short_at(std::string_view bytes, std::size_t at) {
    auto low = static_cast<unsigned char>(bytes[at]);
    auto high = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<short>(low | (high << 8));
}

void add_system_folders(std::vector<std::string>& folders) {
    for (const char* folder : kSystemFolders) folders.emplace_back(folder);
}

// The first kLargestEntry bytes of the file, read with the system's calls rather than a stream,
// which would link the C++ streams and locales into the programs; a read error ends them.
std::optional<std::string> read_entry(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    read_up_to(fd, kLargestEntry, bytes);
    ::close(fd);
    return bytes;
}

// A name is looked up as a file name in the folders, so it may hold no folder separator and
// may not be a folder itself.
bool usable_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::optional<std::vector<bool>> parse_booleans(std::string_view entry) {
    if (entry.size() < kHeaderSize) return std::nullopt;
    int magic = short_at(entry, 0);
    if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
    int names_size = short_at(entry, 2);
    int boolean_count = short_at(entry, 4);
    if (names_size <= 0 || boolean_count < 0) return std::nullopt;
    std::size_t first = kHeaderSize + static_cast<std::size_t>(names_size);
    if (first + static_cast<std::size_t>(boolean_count) > entry.size()) return std::nullopt;
    std::vector<bool> booleans;
    for (int i = 0; i < boolean_count; ++i) {
        booleans.push_back(entry[first + static_cast<std::size_t>(i)] == 1);
    }
    return booleans;
}

std::vector<std::string> search_folders(const char* terminfo, const char* home,
                                        const char* terminfo_dirs) {
    std::vector<std::string> folders;
    if (terminfo != nullptr && *terminfo != '\0') folders.emplace_back(terminfo);
    if (home != nullptr && *home != '\0') folders.push_back(std::string(home) + "/.terminfo");
    if (terminfo_dirs != nullptr && *terminfo_dirs != '\0') {
        std::string_view rest = terminfo_dirs;
        for (;;) {
            std::size_t colon = rest.find(':');
            std::string_view folder = rest.substr(0, colon);
            if (folder.empty()) {
                add_system_folders(folders);
            } else {
                folders.emplace_back(folder);
            }
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    add_system_folders(folders);
    return folders;
}

std::optional<std::vector<bool>> read_booleans(std::string_view name,
                                               const std::vector<std::string>& folders) {
    if (!usable_name(name)) return std::nullopt;
    // The first letter's code in two hex digits, made by hand: the printf family would be the
    // only user of its code in the library on the way to the first screen.
    constexpr char kHexDigits[] = "0123456789abcdef";
    auto first = static_cast<unsigned char>(name[0]);
    const std::string hex = {kHexDigits[first >> 4], kHexDigits[first & 0xF]};
    for (const std::string& folder : folders) {
        for (const std::string& sub : {std::string(1, name[0]), hex}) {
            std::optional<std::string> entry =
                read_entry(folder + "/" + sub + "/" + std::string(name));
            if (!entry) continue;
            if (auto booleans = parse_booleans(*entry)) return booleans;
        }
    }
    return std::nullopt;
}

bool erase_fills_background(const Surroundings& where, const std::vector<std::string>& folders) {
    if (where.in_screen) return false;
    if (where.in_tmux) return true;
    if (where.term == nullptr) return false;
    std::optional<std::vector<bool>> booleans = read_booleans(where.term, folders);
    return booleans && booleans->size() > kBackColorErase && (*booleans)[kBackColorErase];
}

}  // namespace platform::terminfo
