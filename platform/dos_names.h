// DOS file names on this system: a backslash separates directories, and names are matched
// without regard to letter case where the exact spelling does not exist.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The path on this system that a DOS file name means: a backslash separates directories, and a
// component that does not exist as spelled stands for the entry of its directory that differs
// from it only in letter case. A component that matches nothing keeps its spelling, so a new
// file gets the name as given.
std::string dos_path(std::string_view name);

}  // namespace platform
