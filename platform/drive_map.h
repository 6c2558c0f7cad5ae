// DOS drive letters mapped to folders of this machine, as a DOS emulator mounts its drives: a
// name on a mapped drive is looked up below the drive's folder. A name on any other drive keeps
// the meaning it has without a map, a folder called "C:" in the current directory.
//
// The map comes from the file kestra/drives in the user's configuration folder, a line per
// drive ("C: /srv/kestra/c"; a line starting with # is a comment), and from the variable
// KESTRA_DRIVES ("C=/srv/kestra/c;A=/media/floppy"), whose letters replace those of the file
// one by one; "C=" there leaves C unmapped. A folder is absolute or starts with ~/.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/charset.h"

namespace platform {

inline constexpr char kDrivesVariable[] = "KESTRA_DRIVES";

class DriveMap {
public:
    // Maps a letter (A to Z, either case) to a folder; an empty folder unmaps it.
    void map(char letter, std::string folder);

    // The folder of the drive of a DOS name "X:..." (X in either case); nullptr for a name
    // without a drive letter or on a drive that is not mapped.
    const std::string* folder_of(std::string_view name) const;

    // What a message says of a name on a mapped drive whose folder is missing, such as "drive C:
    // is mapped to /srv/kestra/c, which is not there", the folder's control bytes escaped for the
    // charset; empty for a name on a drive that is not mapped. It does not look at the folder.
    std::string missing_folder_text(std::string_view name, Charset charset) const;

private:
    std::array<std::string, 26> folders_;
};

// The path of a name on a mapped drive below the drive's folder: the components of what follows
// "X:", both / and \ separating them, joined by the separator, with "." left out and ".." taking
// back the component before it, but never going above the top of the drive.
std::string path_inside_drive(std::string_view path, char separator);

// Where the user's map file lies: $XDG_CONFIG_HOME/kestra/drives when that variable holds an
// absolute folder, else ~/.config/kestra/drives; empty when HOME is not set either. Each
// argument is the variable's value, or nullptr when it is not set.
std::string drive_file_path(const char* xdg_config_home, const char* home);

// Reads the lines of the map file named file into the map. Gives an empty text, or the first
// fault as "FILE:N: what is wrong", the name's control bytes escaped for the charset; the map may
// then hold the lines before it.
std::string read_drive_lines(std::string_view text, std::string_view file, const char* home,
                             Charset charset, DriveMap& map);

// Reads the entries of the variable into the map, over what it holds. Gives an empty text, or
// the first fault as "KESTRA_DRIVES: \"ENTRY\": what is wrong", the entry's control bytes
// escaped for the charset.
std::string read_drive_entries(std::string_view text, const char* home, Charset charset,
                               DriveMap& map);

// The values of the variables that the map is made from; nullptr: not set.
struct DriveSettings {
    const char* xdg_config_home = nullptr;
    const char* home = nullptr;
    const char* drives = nullptr;  // KESTRA_DRIVES
};

// The values of this system's variables that the map is made from: on POSIX XDG_CONFIG_HOME,
// HOME and KESTRA_DRIVES; on Windows APPDATA, the folder of the user's settings, in the place of
// XDG_CONFIG_HOME (the map file is then APPDATA\kestra\drives), USERPROFILE for what ~ stands
// for, and KESTRA_DRIVES.
DriveSettings user_drive_settings();

// The help's paragraph on the drive map, in this system's words.
extern const char kDriveMapHelp[];

struct LoadedDrives {
    DriveMap map;
    // Empty, or what is wrong and where: "FILE:N: ...", "FILE: ..." for a file that exists but
    // cannot be read, "KESTRA_DRIVES: ...". A missing file is no fault.
    std::string fault;
};

// The user's map: the file, then the variable letter by letter over it. The fault is written for
// a message in the charset.
LoadedDrives load_drive_map(const DriveSettings& settings, Charset charset);

}  // namespace platform
