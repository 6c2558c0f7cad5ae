/*
 * Reads in chunks of up to 4096 bytes and never asks for more than is left, so bytes past the
 * limit stay in fd for later reads.
 */
#include "platform/read_up_to.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

bool read_up_to(int fd, std::size_t most, std::string& text) {
    char chunk[4096];
    for (std::size_t left = most; left > 0;) {
        ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace platform
