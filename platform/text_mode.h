// DOS text mode, as files opened by name see it: reading drops every CR byte and ends at the
// first Ctrl-Z; writing turns each line end (LF) into CR LF.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char kCtrlZ = 26;

// Collects the text of a file into a fixed buffer, fed with the file's bytes piece by piece.
// The text ends at a Ctrl-Z or when the buffer is full, so a reader never needs more of the
// file than that.
class TextModeReader {
public:
    explicit TextModeReader(std::span<char> out) : out_(out), ended_(out.empty()) {}

    // Takes the next bytes of the file. Gives false once the text has ended.
    bool feed(std::string_view bytes);
    bool ended() const { return ended_; }
    std::size_t size() const { return size_; }
    std::string_view text() const { return {out_.data(), size_}; }

private:
    std::span<char> out_;
    std::size_t size_ = 0;
    bool ended_ = false;
};

// The bytes that writing text in text mode puts in the file.
std::string to_file_bytes(std::string_view text);

}  // namespace platform
