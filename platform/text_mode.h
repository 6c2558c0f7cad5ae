// DOS text mode, as files opened by name see it: reading drops every CR byte and ends at the
// first Ctrl-Z; writing turns each line end (LF) into CR LF.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What text mode leaves out of a file besides the CR bytes that end lines, for a check of the
// file. Lines are counted from 1, by their line feeds.
struct TextModeNotes {
    std::vector<std::size_t> cr_lines;  // lines with a CR inside them, not only at their end
    std::size_t ctrl_z_line = 0;        // the line of a Ctrl-Z that more bytes follow, or 0
    std::size_t cut_line = 0;           // the line of the first character past a full buffer, or 0
};

// Collects the text of a file into a fixed buffer, fed with the file's bytes piece by piece.
// The text ends at a Ctrl-Z or when the buffer is full, so a reader never needs more of the
// file than that. One that takes notes reads on until it knows whether anything follows: a
// character past the full buffer, or any byte after a Ctrl-Z, be it the one that ended the text
// or the first past the full buffer.
class TextModeReader {
public:
    explicit TextModeReader(std::span<char> out, TextModeNotes* notes = nullptr)
        : out_(out), notes_(notes), phase_(out.empty() ? kPastText : kText) {
        if (phase_ == kPastText && notes_ == nullptr) phase_ = kDone;
    }

    // Takes the next bytes of the file. Gives false once it needs no more of them.
    bool feed(std::string_view bytes);
    bool ended() const { return phase_ == kDone; }
    std::size_t size() const { return size_; }
    std::string_view text() const { return {out_.data(), size_}; }

private:
    enum Phase {
        kText,       // collecting the text
        kPastText,   // the buffer is full: looking for a character cut off, or a Ctrl-Z
        kPastCtrlZ,  // the text ended at a Ctrl-Z: looking for any byte after it
        kDone,
    };
    void end_text(Phase next) { phase_ = notes_ != nullptr ? next : kDone; }

    std::span<char> out_;
    TextModeNotes* notes_;
    Phase phase_;
    std::size_t size_ = 0;
    std::size_t line_ = 1;     // the line of the next byte
    bool cr_pending_ = false;  // CR bytes were dropped since the last character kept
};

// The bytes that writing text in text mode puts in the file.
std::string to_file_bytes(std::string_view text);

}  // namespace platform
