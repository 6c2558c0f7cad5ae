// The drive map's readers over any text: the first byte picks the lines of the map file (even)
// or the entries of the variable (odd). A map read without a fault maps only absolute folders
// without a NUL; a fault, written for the C locale's ASCII, is one line of printable ASCII.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/drive_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    platform::DriveMap map;
    const platform::Charset charset(platform::Charset::Kind::kAscii);
    std::string fault = data[0] % 2 == 0
                            ? platform::read_drive_lines(text, "drives", "/home/user", charset, map)
                            : platform::read_drive_entries(text, "/home/user", charset, map);
    for (char c : fault) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            std::abort();
    }
    if (fault.empty()) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string* folder = map.folder_of(std::string{letter, ':'});
            if (folder != nullptr &&
                (!folder->starts_with('/') || folder->find('\0') != std::string::npos))
                std::abort();
        }
    }
    return 0;
}
