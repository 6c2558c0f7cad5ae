#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/read_up_to.h"

namespace platform {

const char kAbsoluteFolderHint[] = "start it with / or ~/";

bool is_absolute_folder(std::string_view folder) {
    return folder.starts_with('/');
}

std::string read_host_file(const std::string& path, std::size_t most, std::string& text) {
    // Non-blocking, so that a FIFO in the file's place cannot hang the start.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? "" : std::strerror(errno);
    std::string fault;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) fault = "not a regular file";
    if (fault.empty() && !read_up_to(fd, most, text)) fault = std::strerror(errno);
    ::close(fd);
    return fault;
}

}  // namespace platform
