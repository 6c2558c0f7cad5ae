// What the DOS files ask of the system besides FileCalls, for the code of the files that is the
// same on every system (files.cpp). Each system has its own file of them: file_system.cpp for
// POSIX, windows/file_system.cpp for Windows, chosen by the build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform::file_system {

// The folder of a path ("." for a name alone), the name in it, and a name joined to a folder.
std::string directory_of(const std::string& path);
std::string base_of(const std::string& path);
std::string joined(const std::string& folder, std::string_view name);

// The file that a path names once symbolic links are followed, even when the last link points
// to a file that does not exist yet. Gives an empty text for a loop of links.
std::string follow_links(const std::string& path);

// True when the folder is there (a drive's folder in the drive map).
bool folder_is_there(const std::string& folder);

// What the system tells of an open file. Gives 0, or -1 with errno set.
int info_of(FileHandle file, FileInfo* info);
// Goes back to the start of an open file. Gives 0, or -1 with errno set.
int seek_to_start(FileHandle file);
// Gives a temporary file what the file it replaces has of its own (owner, group and permission
// bits; attributes); false where the system does not allow it.
bool give_what_old_has(FileHandle temp, const FileInfo& old);
// Flushes a folder's entries, so that a rename into it survives a crash. Best effort.
void sync_directory(const std::string& folder);

// This process, and whether the process of a number has ended.
std::int64_t process_id();
bool has_ended(std::int64_t process);

// The absolute path of a file, its folder's links and dots resolved, so that two names of one
// file give one place.
std::string absolute_place(const std::string& path);
// What a stamp tells of the file at a path whose links are followed already, but its place: a
// stamp of no file when there is none.
FileStamp stamp_of(const std::string& path);

// The names of the entries of a folder; none when it does not open.
std::vector<std::string> names_in(const std::string& folder);

// The system's description of an error.
std::string system_error_text(int error);

// FNV-1a, 64 bits, of the bytes: the part of a stamp that tells what a file holds.
std::uint64_t hash_of(std::string_view bytes);

}  // namespace platform::file_system
