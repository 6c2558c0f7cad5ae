// Reading the start of a small file with the system's calls, for the files the programs read
// whole or in part without the DOS file layer: the drive map, terminfo entries, stamps.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Appends to text what fd gives until its end or until `most` bytes have been appended, reading
// again after a signal. False on a read error, which errno tells; text keeps what came before it.
bool read_up_to(int fd, std::size_t most, std::string& text);

}  // namespace platform
