/*
 * Moves the values between a file and memory through platform::Files, with the text form left to
 * read_config_text and write_config_text. Neither the read nor the write calls lock_config_file,
 * so a caller that changes a file takes the lock before it reads.
 */
#include "kescfg/config_file/config_file.h"

#include <array>
#include <cerrno>

namespace kescfg {

bool read_config_file(platform::Files& files, std::string_view file_name, ParamValues& values,
                      ReadAsks asks) {
    // Set before the file is opened, so the stamp is written even when the read then fails.
    if (asks.stamp != nullptr) *asks.stamp = files.stamp(file_name);
    std::array<char, kConfigTextLimit> text;
    platform::TextModeNotes* text_mode = asks.notes ? &asks.notes->text_mode : nullptr;
    int read_error = 0;
    std::optional<std::size_t> size =
        files.read_text(file_name, text, text_mode, asks.notes ? &read_error : nullptr);
    if (!size) return false;
    // Returns before read_config_text runs, which keeps the values as they were.
    if (read_error != 0) {
        errno = read_error;
        return false;
    }
    read_config_text({text.data(), *size}, values, asks.notes ? &asks.notes->report : nullptr);
    return true;
}

platform::Files::Outcome write_config_file(platform::Files& files, std::string_view file_name,
                                           const ParamValues& values) {
    std::array<char, kConfigTextMost> text;
    std::size_t size = write_config_text(values, text);
    // Only the first size characters are passed on; the rest of the array was never set.
    return files.replace_text(file_name, {text.data(), size});
}

std::optional<platform::FileLock> lock_config_file(platform::Files& files,
                                                   std::string_view file_name) {
    return files.lock_for_change(file_name);
}

}  // namespace kescfg
