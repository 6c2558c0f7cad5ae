/*
 * Collects the drive map's environment settings and reads host files into a string up to a byte
 * limit. Faults come back as message text, empty on success.
 */
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/drive_map.h"
#include "platform/read_up_to.h"

namespace platform {

const char kAbsoluteFolderHint[] = "start it with / or ~/";

const char kDriveMapHelp[] =
    "Drives: a DOS name with a drive letter, such as C:\\KESTRA\\DRV\\PD04.DRV, is\n"
    "looked up below the folder mapped to its drive, from ~/.config/kestra/drives\n"
    "(a line such as \"C: /srv/kestra/c\") and from KESTRA_DRIVES (such as\n"
    "\"C=/srv/kestra/c;A=/media/floppy\"), which wins letter by letter. A letter\n"
    "not mapped names a folder such as \"C:\" in the current directory.\n";

DriveSettings user_drive_settings() {
    return {std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), std::getenv(kDrivesVariable)};
}

bool is_absolute_folder(std::string_view folder) {
    return folder.starts_with('/');
}

std::string read_host_file(const std::string& path, std::size_t most, std::string& text) {
    // Non-blocking, so that a FIFO in the file's place cannot hang the start.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A missing file is no fault and leaves text as the caller passed it; other failures, such as
    // EACCES, return their message.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? "" : std::strerror(errno);
    std::string fault;
    struct stat st;
    // Tested on the open descriptor, so the file checked is the one read; a directory opens
    // read-only too and is refused here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) fault = "not a regular file";
    // The message is copied before close, which may change errno.
    if (fault.empty() && !read_up_to(fd, most, text)) fault = std::strerror(errno);
    ::close(fd);
    return fault;
}

}  // namespace platform
