/*
 * Turns a file's bytes into text and text into file bytes. Reading is a state machine whose phase,
 * line count and pending CR outlive each call, so a CR LF pair may be split between two pieces.
 * Without notes the end of the text leads straight to the done phase; with them the reader looks
 * further first.
 */
#include "platform/text_mode.h"

#include "common/control_codes.h"

namespace platform {

bool TextModeReader::feed(std::string_view bytes) {
    for (char c : bytes) {
        switch (phase_) {
            case kText:
                if (c == ascii::kCr) {
                    cr_pending_ = true;
                    continue;
                }
                if (c == ascii::kCtrlZ) {
                    end_text(kPastCtrlZ);
                    continue;
                }
                // CR bytes before a line feed end the line; before any other character they
                // stood inside it.
                if (cr_pending_ && c != ascii::kLineFeed && notes_ != nullptr &&
                    (notes_->cr_lines.empty() || notes_->cr_lines.back() != line_))
                    notes_->cr_lines.push_back(line_);
                cr_pending_ = false;
                out_[size_++] = c;
                if (c == ascii::kLineFeed) ++line_;
                if (size_ == out_.size()) end_text(kPastText);
                continue;
            case kPastText:
                if (c == ascii::kCr) continue;
                if (c == ascii::kCtrlZ) {
                    phase_ = kPastCtrlZ;
                    continue;
                }
                // This phase is entered only with notes, so notes_ is not null here.
                notes_->cut_line = line_;
                phase_ = kDone;
                continue;
            case kPastCtrlZ:
                notes_->ctrl_z_line = line_;
                phase_ = kDone;
                continue;
            case kDone:
                return false;
        }
    }
    return phase_ != kDone;
}

std::string to_file_bytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == ascii::kLineFeed) bytes += ascii::kCr;
        bytes += c;
    }
    return bytes;
}

}  // namespace platform
