// DOS file names on this system: a backslash separates directories, and names are matched
// without regard to letter case where the exact spelling does not exist.
#pragma once

#include <string>
#include <string_view>

#include "platform/drive_map.h"

namespace platform {

// The path on this system that a DOS file name means: a backslash separates directories, and a
// component that does not exist as spelled stands for the entry of its directory that differs
// from it only in letter case. A component that matches nothing keeps its spelling, so a new
// file gets the name as given.
//
// A name on a mapped drive ("C:\\KESTRA" or "C:KESTRA") is looked up below the drive's folder,
// from its top whether or not a backslash follows the colon, and ".." goes no higher than the
// top, as on a drive of its own. The folder itself is taken as spelled.
std::string dos_path(std::string_view name, const DriveMap& drives = {});

}  // namespace platform
