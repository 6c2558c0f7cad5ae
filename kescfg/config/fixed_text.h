// Texts in fixed buffers. The limit of a buffer is part of its type (FixedText<N>) or of its
// reference (TextRef), and every write is cut to it, so no writer can run past a buffer's end.
// All bytes after the text are 0, as the editor's algorithms expect.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace kescfg {

// A reference to a buffer of capacity + 1 bytes holding a NUL-terminated text of at most
// capacity characters.
class TextRef {
public:
    TextRef(char* buffer, std::size_t capacity) : buf_(buffer), cap_(capacity) {}

    std::size_t capacity() const { return cap_; }
    std::size_t size() const { return std::char_traits<char>::length(buf_); }
    bool empty() const { return buf_[0] == '\0'; }
    std::string_view view() const { return {buf_, size()}; }
    char* data() { return buf_; }

    // Replaces the text; what does not fit is cut off.
    void assign(std::string_view text) {
        std::size_t n = std::min(text.size(), cap_);
        std::copy_n(text.data(), n, buf_);
        std::fill(buf_ + n, buf_ + cap_ + 1, '\0');
    }
    void clear() { assign({}); }
    // Adds text at the end; what does not fit is cut off.
    void append(std::string_view text) {
        std::size_t n = size();
        std::size_t add = std::min(text.size(), cap_ - n);
        std::copy_n(text.data(), add, buf_ + n);
    }

private:
    char* buf_;
    std::size_t cap_;
};

template <std::size_t N>
class FixedText {
public:
    static constexpr std::size_t kCapacity = N;

    FixedText() = default;
    FixedText(const FixedText&) = delete;  // a TextRef may point into it
    FixedText& operator=(const FixedText&) = delete;

    TextRef ref() { return TextRef(buf_.data(), N); }
    std::size_t size() const { return std::char_traits<char>::length(buf_.data()); }
    bool empty() const { return buf_[0] == '\0'; }
    std::string_view view() const { return {buf_.data(), size()}; }
    void assign(std::string_view text) { ref().assign(text); }
    void clear() { ref().clear(); }
    void append(std::string_view text) { ref().append(text); }

    // In-place editing for the line editor. Inserting into a full text does nothing.
    void insert(std::size_t pos, char c) {
        std::size_t n = size();
        if (n >= N || pos > n) return;
        std::copy_backward(buf_.begin() + pos, buf_.begin() + n + 1, buf_.begin() + n + 2);
        buf_[pos] = c;
    }
    void erase(std::size_t pos) {
        std::size_t n = size();
        if (pos >= n) return;
        std::copy(buf_.begin() + pos + 1, buf_.begin() + n + 1, buf_.begin() + pos);
    }

private:
    std::array<char, N + 1> buf_{};
};

}  // namespace kescfg
