#include "platform/key_decoder.h"

#include <optional>
#include <string>
#include <utility>

#include "common/ascii.h"
#include "common/control_codes.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace platform {

namespace {

using mods::kAlt;
using mods::kCtrl;
using mods::kPlain;
using mods::kShift;

// Sequences that name the key by their final letter: CSI [1;m] letter and SS3 [m] letter (the
// modifier m as xterm sends it, or old xterm's and Konsole's ESC O m letter).
enum class Intro { kCsi, kSs3 };
struct LetterKey {
    Intro intro;
    char final;
    PcKey key;
    Mods implied;
};
constexpr LetterKey kLetterKeys[] = {
    {Intro::kCsi, 'A', PcKey::kUp, kPlain},
    {Intro::kSs3, 'A', PcKey::kUp, kPlain},
    {Intro::kCsi, 'B', PcKey::kDown, kPlain},
    {Intro::kSs3, 'B', PcKey::kDown, kPlain},
    {Intro::kCsi, 'C', PcKey::kRight, kPlain},
    {Intro::kSs3, 'C', PcKey::kRight, kPlain},
    {Intro::kCsi, 'D', PcKey::kLeft, kPlain},
    {Intro::kSs3, 'D', PcKey::kLeft, kPlain},
    {Intro::kCsi, 'H', PcKey::kHome, kPlain},
    {Intro::kSs3, 'H', PcKey::kHome, kPlain},
    {Intro::kCsi, 'F', PcKey::kEnd, kPlain},
    {Intro::kSs3, 'F', PcKey::kEnd, kPlain},
    {Intro::kCsi, 'P', PcKey::kF1, kPlain},
    {Intro::kSs3, 'P', PcKey::kF1, kPlain},
    {Intro::kCsi, 'Q', PcKey::kF2, kPlain},
    {Intro::kSs3, 'Q', PcKey::kF2, kPlain},
    {Intro::kCsi, 'R', PcKey::kF3, kPlain},
    {Intro::kSs3, 'R', PcKey::kF3, kPlain},
    {Intro::kCsi, 'S', PcKey::kF4, kPlain},
    {Intro::kSs3, 'S', PcKey::kF4, kPlain},
    // rxvt: Shift-cursor as CSI a..d, Ctrl-cursor as SS3 a..d.
    {Intro::kCsi, 'a', PcKey::kUp, kShift},
    {Intro::kSs3, 'a', PcKey::kUp, kCtrl},
    {Intro::kCsi, 'b', PcKey::kDown, kShift},
    {Intro::kSs3, 'b', PcKey::kDown, kCtrl},
    {Intro::kCsi, 'c', PcKey::kRight, kShift},
    {Intro::kSs3, 'c', PcKey::kRight, kCtrl},
    {Intro::kCsi, 'd', PcKey::kLeft, kShift},
    {Intro::kSs3, 'd', PcKey::kLeft, kCtrl},
};

// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
struct LinuxKey {
    char final;
    PcKey key;
};
constexpr LinuxKey kLinuxKeys[] = {
    {'A', PcKey::kF1}, {'B', PcKey::kF2}, {'C', PcKey::kF3}, {'D', PcKey::kF4}, {'E', PcKey::kF5},
};

// VT220-style sequences CSI n ~, CSI n;m ~. 23 to 34 are the VT220's F11 to F20, which rxvt,
// PuTTY and the Linux console send for Shift-F1 to Shift-F10 (so xterm's F11 and F12 arrive
// as Shift-F1 and Shift-F2, keys with no action).
struct NumberKey {
    int number;
    PcKey key;
    Mods implied;
};
constexpr NumberKey kNumberKeys[] = {
    {1, PcKey::kHome, kPlain}, {2, PcKey::kInsert, kPlain}, {3, PcKey::kDelete, kPlain},
    {4, PcKey::kEnd, kPlain},  {5, PcKey::kPgUp, kPlain},   {6, PcKey::kPgDn, kPlain},
    {7, PcKey::kHome, kPlain}, {8, PcKey::kEnd, kPlain},    {11, PcKey::kF1, kPlain},
    {12, PcKey::kF2, kPlain},  {13, PcKey::kF3, kPlain},    {14, PcKey::kF4, kPlain},
    {15, PcKey::kF5, kPlain},  {17, PcKey::kF6, kPlain},    {18, PcKey::kF7, kPlain},
    {19, PcKey::kF8, kPlain},  {20, PcKey::kF9, kPlain},    {21, PcKey::kF10, kPlain},
    {23, PcKey::kF1, kShift},  {24, PcKey::kF2, kShift},    {25, PcKey::kF3, kShift},
    {26, PcKey::kF4, kShift},  {28, PcKey::kF5, kShift},    {29, PcKey::kF6, kShift},
    {31, PcKey::kF7, kShift},  {32, PcKey::kF8, kShift},    {33, PcKey::kF9, kShift},
    {34, PcKey::kF10, kShift},
};

// The final byte of a numbered key: xterm's '~', and rxvt's '$' for Shift, '^' for Ctrl and
// '@' for Ctrl+Shift.
struct NumberFinal {
    char final;
    Mods mods;
};
constexpr NumberFinal kNumberFinals[] = {
    {'~', kPlain},
    {'$', kShift},
    {'^', kCtrl},
    {'@', kCtrl | kShift},
};

// Application keypad mode sends the keypad's keys as SS3 letters; they are typed characters.
struct KeypadKey {
    char final;
    char typed;
};
constexpr KeypadKey kKeypadKeys[] = {
    {'M', ascii::kEnter}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'},
    {'o', '/'},           {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'},
    {'u', '5'},           {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'X', '='},
};

// More parameters than a key sequence has make the sequence unknown; so does a larger number.
constexpr int kMaxParams = 2;
constexpr int kMaxNumber = 9999;

DecodedKey character(int code) {
    return {DecodedKey::Kind::kChar, static_cast<std::uint8_t>(code)};
}
DecodedKey extended(std::uint8_t scan) {
    return {DecodedKey::Kind::kExtended, scan};
}
DecodedKey no_action() {
    return extended(scan::kNone);
}
DecodedKey bell() {
    return {DecodedKey::Kind::kBell, 0};
}

// xterm's modifier parameter; 0 (left out) and 1 mean none. Bits above Ctrl (Meta, or Super
// in some terminals) have no PC code and are dropped. A larger number is no modifier at all:
// CSI 24;80 R is the terminal reporting its cursor, not Ctrl-F3.
std::optional<Mods> mods_of_param(int param) {
    if (param <= 1) return kPlain;
    if (param > 16) return std::nullopt;
    return static_cast<Mods>(param - 1) & (kShift | kAlt | kCtrl);
}

bool is_letter(int byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// The parts of a CSI or SS3 sequence that the tables look at. Only the numbers are kept, and
// only as many as a key uses, so a sequence of any length takes no more memory.
struct Sequence {
    int params[kMaxParams] = {};
    int count = 0;      // number of parameters given
    bool plain = true;  // only digits and ';', no private marker, intermediate or huge number
    int final = -1;     // the final byte; -1 when the sequence was cut short or broken
};

void start_param(Sequence& seq) {
    if (seq.count < kMaxParams) {
        ++seq.count;
    } else {
        seq.plain = false;
    }
}

// Reads parameter bytes (0x30-0x3F), intermediate bytes (0x20-0x2F) and the final byte
// (0x40-0x7E, or for SS3 any printable byte). A byte that cannot belong to the sequence ends
// it as broken and is put back to start the next key.
Sequence read_sequence(ByteSource& source, Intro intro) {
    Sequence seq;
    int byte = source.get(kEscTimeoutMs);
    bool in_number = false;
    while (byte >= 0x30 && byte <= 0x3F) {
        if (ascii::is_digit(byte)) {
            if (!in_number) start_param(seq);
            in_number = true;
            if (seq.plain) {
                int& number = seq.params[seq.count - 1];
                number = number * 10 + (byte - '0');
                if (number > kMaxNumber) seq.plain = false;
            }
        } else if (byte == ';') {
            if (!in_number) start_param(seq);
            in_number = false;
        } else {
            seq.plain = false;
        }
        byte = source.get(kEscTimeoutMs);
    }
    // rxvt ends Shift-modified numbered keys with '$' alone, though ECMA-48 makes it an
    // intermediate byte: CSI 3 $ is Shift-Delete.
    if (intro == Intro::kCsi && byte == '$' && seq.plain && seq.count == 1) {
        seq.final = byte;
        return seq;
    }
    while (byte >= 0x20 && byte <= 0x2F) {
        seq.plain = false;
        byte = source.get(kEscTimeoutMs);
    }
    bool final_ok =
        intro == Intro::kCsi ? byte >= 0x40 && byte <= 0x7E : byte >= 0x20 && byte <= 0x7E;
    if (final_ok) {
        seq.final = byte;
    } else if (byte >= 0) {
        source.unget(byte);
    }
    return seq;
}

// The modifier of a letter-final key: CSI 1;m A, or the older CSI m A and ESC O m A.
std::optional<Mods> letter_mods(const Sequence& seq) {
    if (seq.count == 0) return kPlain;
    if (seq.count == 1) return mods_of_param(seq.params[0]);
    if (seq.params[0] > 1) return std::nullopt;
    return mods_of_param(seq.params[1]);
}

std::optional<DecodedKey> lookup_letter(Intro intro, const Sequence& seq) {
    auto mods = letter_mods(seq);
    if (!mods) return std::nullopt;
    for (const LetterKey& row : kLetterKeys) {
        if (row.intro == intro && row.final == seq.final) {
            return extended(pc_code(row.key, row.implied | *mods));
        }
    }
    return std::nullopt;
}

std::optional<DecodedKey> lookup_number(const Sequence& seq) {
    if (seq.count == 0) return std::nullopt;
    for (const NumberFinal& final : kNumberFinals) {
        if (final.final != seq.final) continue;
        for (const NumberKey& row : kNumberKeys) {
            if (row.number != seq.params[0]) continue;
            auto param_mods = seq.count == 2 ? mods_of_param(seq.params[1]) : kPlain;
            if (!param_mods) return std::nullopt;
            return extended(pc_code(row.key, row.implied | final.mods | *param_mods));
        }
    }
    return std::nullopt;
}

// ESC [ has been read.
DecodedKey decode_csi(ByteSource& source) {
    int first = source.get(kEscTimeoutMs);
    if (first < 0) return no_action();
    if (first == '[') {
        int final = source.get(kEscTimeoutMs);
        for (const LinuxKey& row : kLinuxKeys) {
            if (row.final == final) return extended(pc_code(row.key, kPlain));
        }
        if (final >= 0 && (final < 0x40 || final > 0x7E)) source.unget(final);
        return no_action();
    }
    source.unget(first);
    Sequence seq = read_sequence(source, Intro::kCsi);
    if (seq.final < 0) return no_action();
    // An X10 mouse report, left on by another program: CSI M and three raw bytes.
    if (seq.final == 'M' && seq.count == 0 && seq.plain) {
        for (int i = 0; i < 3; ++i) {
            if (source.get(kEscTimeoutMs) < 0) break;
        }
        return no_action();
    }
    if (!seq.plain) return no_action();
    if (auto key = lookup_letter(Intro::kCsi, seq)) return *key;
    if (auto key = lookup_number(seq)) return *key;
    return no_action();
}

// ESC O has been read, and a byte follows it.
DecodedKey decode_ss3(ByteSource& source) {
    Sequence seq = read_sequence(source, Intro::kSs3);
    if (seq.final < 0 || !seq.plain) return no_action();
    if (auto key = lookup_letter(Intro::kSs3, seq)) return *key;
    for (const KeypadKey& row : kKeypadKeys) {
        if (row.final == seq.final) return character(row.typed);
    }
    return no_action();
}

// ESC and the introducer of a control string (OSC ESC ], DCS ESC P, SOS ESC X, PM ESC ^,
// APC ESC _) have been read: read everything up to the string terminator ESC \, or BEL which
// xterm also takes for OSC.
DecodedKey read_control_string(ByteSource& source, int introducer) {
    bool after_esc = false;
    for (;;) {
        int byte = source.get(kEscTimeoutMs);
        if (byte < 0) break;
        if (after_esc && byte == '\\') break;
        if (introducer == ']' && byte == kBellCode) break;
        after_esc = byte == ascii::kEsc;
    }
    return no_action();
}

// ESC and a letter that stand for no sequence: Alt with the letter, or the Esc key with the
// letter put back to be the next key.
DecodedKey esc_with_letter(ByteSource& source, int letter, EscLetter esc_letter) {
    if (esc_letter == EscLetter::kAlt) return extended(alt_letter_code(letter));
    source.unget(letter);
    return character(ascii::kEsc);
}

// ESC has been read.
DecodedKey decode_escape(ByteSource& source, EscLetter esc_letter) {
    int next = source.get(kEscTimeoutMs);
    if (next < 0) return character(ascii::kEsc);
    // O, P and X start sequences; alone, they are the (shifted) letter after ESC.
    if (next == 'O' || next == 'P' || next == 'X') {
        int after = source.get(kEscTimeoutMs);
        if (after < 0) return esc_with_letter(source, next, esc_letter);
        source.unget(after);
    }
    switch (next) {
        case '[':
            return decode_csi(source);
        case 'O':
            return decode_ss3(source);
        case ']':
        case 'P':
        case 'X':
        case '^':
        case '_':
            return read_control_string(source, next);
        default:
            break;
    }
    if (auto alias = digit_alias_code(next)) return extended(*alias);
    if (is_letter(next)) return esc_with_letter(source, next, esc_letter);
    source.unget(next);
    return character(ascii::kEsc);
}

bool is_continuation(int byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// A UTF-8 character whose first byte (128 or above) has been read. Any byte that breaks the
// character and may start a key is put back.
std::optional<char32_t> read_utf8(ByteSource& source, int lead) {
    int length = 0;
    char32_t ch = 0;
    // C0, C1 and F5 to F7 only start overlong or too large characters; they are read whole so
    // that the character gives one bell.
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2;
        ch = static_cast<char32_t>(lead & 0x1F);
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        ch = static_cast<char32_t>(lead & 0x0F);
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        length = 4;
        ch = static_cast<char32_t>(lead & 0x07);
    } else {
        return std::nullopt;  // a continuation byte, or a lead byte of no length
    }
    for (int i = 1; i < length; ++i) {
        int byte = source.get(kEscTimeoutMs);
        if (!is_continuation(byte)) {
            if (byte >= 0) source.unget(byte);
            return std::nullopt;
        }
        ch = (ch << 6) | static_cast<char32_t>(byte & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool overlong = ch < kSmallest[length];
    bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
    if (overlong || surrogate || ch > 0x10FFFF) return std::nullopt;
    return ch;
}

}  // namespace

std::optional<char32_t> read_character(ByteSource& source, Charset charset, int lead) {
    switch (charset.kind()) {
        case Charset::Kind::kUtf8:
            return read_utf8(source, lead);
        case Charset::Kind::kAscii:
            return std::nullopt;
        case Charset::Kind::kCp437:
            return cp437::to_unicode(static_cast<std::uint8_t>(lead));
        case Charset::Kind::kOther:
        case Charset::Kind::kCodePage:
            return charset.read_converted(source, lead);
    }
    return std::nullopt;
}

DecodedKey decode_key(ByteSource& source, Charset charset, int first_timeout_ms,
                      EscLetter esc_letter) {
    int byte = source.get(first_timeout_ms);
    if (byte < 0) return {};
    if (byte == ascii::kEsc) return decode_escape(source, esc_letter);
    if (byte == 0) return extended(scan::kCtrlAt);
    // DEL, which many terminals send for Backspace.
    if (byte == 127) return character(ascii::kBackspace);
    if (byte < 0x80) return character(byte);
    std::optional<char32_t> ch = read_character(source, charset, byte);
    return ch ? typed_key(*ch) : bell();
}

int StringSource::get(int /*timeout_ms*/) {
    if (pushed_back_ >= 0) {
        int byte = pushed_back_;
        pushed_back_ = -1;
        return byte;
    }
    if (pos_ >= bytes_.size()) return -1;
    return static_cast<unsigned char>(bytes_[pos_++]);
}

void StringSource::unget(int byte) {
    pushed_back_ = byte;
}

}  // namespace platform
