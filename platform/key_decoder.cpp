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

// The keys that terminals send as sequences, named as on the PC keyboard.
enum class Key {
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kPgUp,
    kPgDn,
    kInsert,
    kDelete
};

// The modifiers as bits, the way xterm counts them: its modifier parameter is 1 + these bits
// (2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt, 8 all three).
using Mods = unsigned;
constexpr Mods kPlain = 0;
constexpr Mods kShift = 1;
constexpr Mods kAlt = 2;
constexpr Mods kCtrl = 4;

// The PC's scan code for each key alone and with Shift, Ctrl or Alt. The PC has one code per
// key and modifier; when several are held, Ctrl wins over Alt and Alt over Shift.
struct PcCodes {
    Key key;
    std::uint8_t plain, shift, ctrl, alt;
};
constexpr PcCodes kPcCodes[] = {
    {Key::kF1, 59, 84, 94, 104},      {Key::kF2, 60, 85, 95, 105},
    {Key::kF3, 61, 86, 96, 106},      {Key::kF4, 62, 87, 97, 107},
    {Key::kF5, 63, 88, 98, 108},      {Key::kF6, 64, 89, 99, 109},
    {Key::kF7, 65, 90, 100, 110},     {Key::kF8, 66, 91, 101, 111},
    {Key::kF9, 67, 92, 102, 112},     {Key::kF10, 68, 93, 103, 113},
    {Key::kUp, 72, 72, 141, 152},     {Key::kDown, 80, 80, 145, 160},
    {Key::kLeft, 75, 75, 115, 155},   {Key::kRight, 77, 77, 116, 157},
    {Key::kHome, 71, 71, 119, 151},   {Key::kEnd, 79, 79, 117, 159},
    {Key::kPgUp, 73, 73, 132, 153},   {Key::kPgDn, 81, 81, 118, 161},
    {Key::kInsert, 82, 82, 146, 162}, {Key::kDelete, 83, 83, 147, 163},
};

// Sequences that name the key by their final letter: CSI [1;m] letter and SS3 [m] letter (the
// modifier m as xterm sends it, or old xterm's and Konsole's ESC O m letter).
enum class Intro { kCsi, kSs3 };
struct LetterKey {
    Intro intro;
    char final;
    Key key;
    Mods implied;
};
constexpr LetterKey kLetterKeys[] = {
    {Intro::kCsi, 'A', Key::kUp, kPlain},
    {Intro::kSs3, 'A', Key::kUp, kPlain},
    {Intro::kCsi, 'B', Key::kDown, kPlain},
    {Intro::kSs3, 'B', Key::kDown, kPlain},
    {Intro::kCsi, 'C', Key::kRight, kPlain},
    {Intro::kSs3, 'C', Key::kRight, kPlain},
    {Intro::kCsi, 'D', Key::kLeft, kPlain},
    {Intro::kSs3, 'D', Key::kLeft, kPlain},
    {Intro::kCsi, 'H', Key::kHome, kPlain},
    {Intro::kSs3, 'H', Key::kHome, kPlain},
    {Intro::kCsi, 'F', Key::kEnd, kPlain},
    {Intro::kSs3, 'F', Key::kEnd, kPlain},
    {Intro::kCsi, 'P', Key::kF1, kPlain},
    {Intro::kSs3, 'P', Key::kF1, kPlain},
    {Intro::kCsi, 'Q', Key::kF2, kPlain},
    {Intro::kSs3, 'Q', Key::kF2, kPlain},
    {Intro::kCsi, 'R', Key::kF3, kPlain},
    {Intro::kSs3, 'R', Key::kF3, kPlain},
    {Intro::kCsi, 'S', Key::kF4, kPlain},
    {Intro::kSs3, 'S', Key::kF4, kPlain},
    // rxvt: Shift-cursor as CSI a..d, Ctrl-cursor as SS3 a..d.
    {Intro::kCsi, 'a', Key::kUp, kShift},
    {Intro::kSs3, 'a', Key::kUp, kCtrl},
    {Intro::kCsi, 'b', Key::kDown, kShift},
    {Intro::kSs3, 'b', Key::kDown, kCtrl},
    {Intro::kCsi, 'c', Key::kRight, kShift},
    {Intro::kSs3, 'c', Key::kRight, kCtrl},
    {Intro::kCsi, 'd', Key::kLeft, kShift},
    {Intro::kSs3, 'd', Key::kLeft, kCtrl},
};

// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
struct LinuxKey {
    char final;
    Key key;
};
constexpr LinuxKey kLinuxKeys[] = {
    {'A', Key::kF1}, {'B', Key::kF2}, {'C', Key::kF3}, {'D', Key::kF4}, {'E', Key::kF5},
};

// VT220-style sequences CSI n ~, CSI n;m ~. 23 to 34 are the VT220's F11 to F20, which rxvt,
// PuTTY and the Linux console send for Shift-F1 to Shift-F10 (so xterm's F11 and F12 arrive
// as Shift-F1 and Shift-F2, keys with no action).
struct NumberKey {
    int number;
    Key key;
    Mods implied;
};
constexpr NumberKey kNumberKeys[] = {
    {1, Key::kHome, kPlain}, {2, Key::kInsert, kPlain}, {3, Key::kDelete, kPlain},
    {4, Key::kEnd, kPlain},  {5, Key::kPgUp, kPlain},   {6, Key::kPgDn, kPlain},
    {7, Key::kHome, kPlain}, {8, Key::kEnd, kPlain},    {11, Key::kF1, kPlain},
    {12, Key::kF2, kPlain},  {13, Key::kF3, kPlain},    {14, Key::kF4, kPlain},
    {15, Key::kF5, kPlain},  {17, Key::kF6, kPlain},    {18, Key::kF7, kPlain},
    {19, Key::kF8, kPlain},  {20, Key::kF9, kPlain},    {21, Key::kF10, kPlain},
    {23, Key::kF1, kShift},  {24, Key::kF2, kShift},    {25, Key::kF3, kShift},
    {26, Key::kF4, kShift},  {28, Key::kF5, kShift},    {29, Key::kF6, kShift},
    {31, Key::kF7, kShift},  {32, Key::kF8, kShift},    {33, Key::kF9, kShift},
    {34, Key::kF10, kShift},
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

// Esc followed by a digit stands for an F-key, as in Midnight Commander, for terminals that
// keep F1 or F10 for themselves.
struct DigitKey {
    char digit;
    Key key;
};
constexpr DigitKey kDigitKeys[] = {
    {'1', Key::kF1}, {'2', Key::kF2}, {'3', Key::kF3}, {'4', Key::kF4}, {'5', Key::kF5},
    {'6', Key::kF6}, {'7', Key::kF7}, {'8', Key::kF8}, {'9', Key::kF9}, {'0', Key::kF10},
};

// Esc followed by a letter is Alt with that letter. The PC's Alt-letter codes follow the rows
// of the keyboard.
struct LetterRow {
    const char* letters;
    std::uint8_t first_code;
};
constexpr LetterRow kAltLetterRows[] = {
    {"QWERTYUIOP", 16},
    {"ASDFGHJKL", 30},
    {"ZXCVBNM", 44},
};

// The PC gives Ctrl-@ (Ctrl-Space) as the extended code 3.
constexpr std::uint8_t kCtrlAtScan = 3;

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

std::uint8_t pc_code(Key key, Mods mods) {
    for (const PcCodes& row : kPcCodes) {
        if (row.key != key) continue;
        if (mods & kCtrl) return row.ctrl;
        if (mods & kAlt) return row.alt;
        if (mods & kShift) return row.shift;
        return row.plain;
    }
    return scan::kNone;
}

// xterm's modifier parameter; 0 (left out) and 1 mean none. Bits above Ctrl (Meta, or Super
// in some terminals) have no PC code and are dropped. A larger number is no modifier at all:
// CSI 24;80 R is the terminal reporting its cursor, not Ctrl-F3.
std::optional<Mods> mods_of_param(int param) {
    if (param <= 1) return kPlain;
    if (param > 16) return std::nullopt;
    return static_cast<Mods>(param - 1) & (kShift | kAlt | kCtrl);
}

// letter: a to z or A to Z.
std::uint8_t alt_letter_code(int letter) {
    char capital = ascii::to_upper(static_cast<char>(letter));
    for (const LetterRow& row : kAltLetterRows) {
        for (int i = 0; row.letters[i] != '\0'; ++i) {
            if (row.letters[i] == capital) return static_cast<std::uint8_t>(row.first_code + i);
        }
    }
    return scan::kNone;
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
    for (const DigitKey& row : kDigitKeys) {
        if (row.digit == next) return extended(pc_code(row.key, kPlain));
    }
    if (is_letter(next)) return esc_with_letter(source, next, esc_letter);
    source.unget(next);
    return character(ascii::kEsc);
}

// A typed character: its code page 437 byte. A picture whose byte is an editing key (Backspace,
// Enter, Esc) would act as that key when typed or pasted; it is refused like a character the PC
// lacks.
DecodedKey typed(char32_t ch) {
    auto byte = cp437::from_unicode(ch);
    if (!byte || *byte == ascii::kBackspace || *byte == ascii::kEnter || *byte == ascii::kEsc)
        return bell();
    return character(*byte);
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
    if (byte == 0) return extended(kCtrlAtScan);
    // DEL, which many terminals send for Backspace.
    if (byte == 127) return character(ascii::kBackspace);
    if (byte < 0x80) return character(byte);
    std::optional<char32_t> ch = read_character(source, charset, byte);
    return ch ? typed(*ch) : bell();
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
