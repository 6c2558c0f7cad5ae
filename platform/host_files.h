// The folders and files of the machine itself that the platform names and reads outside the DOS
// files: the folders of the drive map and its file. Each system has its own file of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True for a folder named from the top of the machine's files: on POSIX one that starts with /;
// on Windows a drive and its root (C:\ or C:/) or a share (\\server\share).
bool is_absolute_folder(std::string_view folder);

// What a message asks of a folder that is not absolute, after "must be absolute: ".
extern const char kAbsoluteFolderHint[];

// Reads at most `most` bytes of the file at the path into text. Gives an empty text, or what is
// wrong with it; a file that does not exist reads as an empty one.
std::string read_host_file(const std::string& path, std::size_t most, std::string& text);

}  // namespace platform
