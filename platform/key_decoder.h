// Turns what terminals send for a key press into DOS keyboard codes, by table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/charset.h"
#include "platform/pc_keys.h"

namespace platform {

// Where the decoder reads terminal input from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The next byte, waiting at most timeout_ms (a negative timeout waits as long as it takes);
    // -1 when none came in time.
    virtual int get(int timeout_ms) = 0;
    // Puts one byte back, to be given by the next get.
    virtual void unget(int byte) = 0;
};

// How long to wait after an Esc for the rest of a sequence before taking it as the Esc key, and
// between the bytes of one sequence.
inline constexpr int kEscTimeoutMs = 25;

// What ESC and a letter that arrive together stand for. A terminal sends them for Alt and the
// letter; a multiplexer (tmux, GNU screen) sends them as well for Esc typed shortly before the
// letter, which it holds back for its escape time and then sends with the letter as one Meta key.
// Alt and a letter does nothing in the programs, so inside a multiplexer they are the Esc key and
// the letter. ESC and a digit stays Alt and the digit, the alias of a function key.
enum class EscLetter { kAlt, kEscThenLetter };

// Reads the bytes of one key press from the source, waiting at most first_timeout_ms for its
// first byte. Bytes of 128 and above are read as characters of the charset (under kOther, of the
// current locale; under kCodePage, of the Windows code page), and each gives its code page 437
// byte, or a bell when code page 437 lacks it. A control string (OSC, DCS, SOS, PM or APC), such as
// a terminal's answer to a query, is no key: it is read to its terminator and gives kExtended with
// no action.
DecodedKey decode_key(ByteSource& source, Charset charset, int first_timeout_ms = -1,
                      EscLetter esc_letter = EscLetter::kAlt);

// One character of the charset whose first byte, 128 or above, has been read: its Unicode
// character, or nothing when the bytes make none (under kAscii, never one). A byte that breaks
// the character is put back.
std::optional<char32_t> read_character(ByteSource& source, Charset charset, int lead);

// A source over a fixed string, for tests and for replaying captured input: get gives -1 at
// the end, whatever the timeout.
class StringSource : public ByteSource {
public:
    explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
    int get(int timeout_ms) override;
    void unget(int byte) override;
    bool at_end() const { return pushed_back_ < 0 && pos_ >= bytes_.size(); }
    // How many of the bytes have been read and not put back.
    std::size_t consumed() const { return pos_ - (pushed_back_ >= 0 ? 1 : 0); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    int pushed_back_ = -1;
};

}  // namespace platform
