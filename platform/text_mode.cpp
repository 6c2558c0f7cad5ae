#include "platform/text_mode.h"

namespace platform {

bool TextModeReader::feed(std::string_view bytes) {
    for (char c : bytes) {
        if (ended_) break;
        if (c == '\r') continue;
        if (c == kCtrlZ) {
            ended_ = true;
            break;
        }
        out_[size_++] = c;
        if (size_ == out_.size()) ended_ = true;
    }
    return !ended_;
}

std::string to_file_bytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

}  // namespace platform
