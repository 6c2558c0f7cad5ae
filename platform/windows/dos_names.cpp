// DOS names on Windows are the system's own: a backslash separates folders, letter case does not
// matter and a drive letter is a drive. Only the drives of the user's map are looked up below
// their folders.
#include "platform/dos_names.h"

#include <cstdint>

#include "platform/cp437.h"

namespace platform {

namespace {

// The name's code page 437 bytes, as typed on the screen, in UTF-8, the form of the platform's
// paths on Windows.
std::string utf8_of(std::string_view name) {
    std::string utf8;
    for (char c : name) cp437::append_utf8(utf8, cp437::to_unicode(static_cast<std::uint8_t>(c)));
    return utf8;
}

}  // namespace

std::string dos_path(std::string_view name, const DriveMap& drives) {
    const std::string* top = drives.folder_of(name);
    if (top == nullptr) return utf8_of(name);
    std::string inside = utf8_of(path_inside_drive(name.substr(2), '\\'));
    if (inside.empty()) return *top;
    bool ends_with_separator = !top->empty() && (top->back() == '\\' || top->back() == '/');
    return *top + (ends_with_separator ? "" : "\\") + inside;
}

}  // namespace platform
