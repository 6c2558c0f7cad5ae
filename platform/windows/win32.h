// What the Windows files of the platform share: names in UTF-16 for the W functions, and the
// system's errors as the errno values that the code of every system understands (of the files
// and of starting programs).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::win32 {

// A path of the platform (UTF-8) as the W functions take it. The first call also tells Windows
// to leave device errors to the program, which puts them to its own critical-error handler:
// no dialog of the system's own for a drive that is not ready.
std::wstring wide_path(std::string_view path);

// A path that a W function gave, in UTF-8.
std::string utf8_path(std::wstring_view path);

// Appends to text what the open file gives from its position until its end or until `most`
// bytes have been appended. False on a read error, which GetLastError tells.
bool read_up_to(void* file, std::size_t most, std::string& text);

// The errno that stands for an error of GetLastError: a device error as one of those that
// is_device_error knows (ERROR_NOT_READY as kNoMedium, ERROR_WRITE_PROTECT as EROFS, ERROR_CRC
// as EIO, ...), a missing file as ENOENT, a refusal as EACCES, a program that will not start as
// ENOEXEC; EINVAL for any other.
int errno_of(unsigned long error);

}  // namespace platform::win32
