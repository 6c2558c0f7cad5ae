// libFuzzer target for the key decoder: any bytes (the first byte, modulo 3, picks the character
// set: 0 the locale's, 1 UTF-8, 2 ASCII) are decoded key after key until none is left. Each key
// must take at least one byte, put back at most the byte it took last, and be a character other
// than 0, a bell, or an extended key with a scan code the PC has; "nothing" comes only when every
// byte has been taken, and then always.
#include <array>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_charset.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"

namespace {

using platform::DecodedKey;

void check(bool holds) {
    if (!holds) __builtin_trap();
}

// The bytes as the decoder's source, counting what it has taken. It holds one byte put back, as
// the source's contract says: a second unget before a get, or one of a byte other than the one
// just given, is a fault.
class CountingSource : public platform::ByteSource {
public:
    explicit CountingSource(std::string_view bytes) : bytes_(bytes), source_(bytes) {}

    int get(int timeout_ms) override {
        int byte = source_.get(timeout_ms);
        if (byte >= 0) {
            ++taken_;
            put_back_ = false;
        }
        return byte;
    }
    void unget(int byte) override {
        check(!put_back_ && taken_ > 0 && byte == static_cast<unsigned char>(bytes_[taken_ - 1]));
        put_back_ = true;
        --taken_;
        source_.unget(byte);
    }
    std::size_t taken() const { return taken_; }
    bool at_end() const { return taken_ == bytes_.size(); }

private:
    std::string_view bytes_;
    platform::StringSource source_;
    std::size_t taken_ = 0;
    bool put_back_ = false;
};

// The scan codes of the PC's keyboard that a terminal's key can stand for.
std::array<bool, 256> known_scan_codes() {
    namespace scan = platform::scan;
    std::array<bool, 256> known{};
    auto add = [&known](int first, int last) {
        for (int code = first; code <= last; ++code) known[static_cast<std::size_t>(code)] = true;
    };
    add(scan::kNone, scan::kNone);  // a sequence no key stands for
    add(3, 3);                      // Ctrl-@
    add(16, 25);                    // Alt-Q .. Alt-P
    add(30, 38);                    // Alt-A .. Alt-L
    add(44, 50);                    // Alt-Z .. Alt-M
    add(scan::kF1, scan::kF10);
    add(scan::kShiftF1, scan::kAltF1 + 9);  // Shift-, Ctrl- and Alt-F1 .. F10
    for (int code : {scan::kHome, scan::kUp, scan::kPgUp, scan::kLeft, scan::kRight, scan::kEnd,
                     scan::kDown, scan::kPgDn, scan::kInsert, scan::kDelete})
        add(code, code);
    // Ctrl with Left, Right, End, PgDn, Home, PgUp, Up, Down, Insert, Delete.
    for (int code : {115, 116, 117, 118, 119, 132, 141, 145, 146, 147}) add(code, code);
    // Alt with Home, Up, PgUp, Left, Right, End, Down, PgDn, Insert, Delete.
    for (int code : {151, 152, 153, 155, 157, 159, 160, 161, 162, 163}) add(code, code);
    return known;
}

void check_key(const DecodedKey& key) {
    static const std::array<bool, 256> known = known_scan_codes();
    switch (key.kind) {
        case DecodedKey::Kind::kChar:
            check(key.code != 0);
            break;
        case DecodedKey::Kind::kExtended:
            check(known[key.code]);
            break;
        case DecodedKey::Kind::kBell:
            break;
        case DecodedKey::Kind::kNothing:
            check(false);  // before the end
            break;
    }
}

}  // namespace

// The locale's character set is a multibyte or a Latin-1 one where the machine has such a locale,
// otherwise whatever the fuzzer runs under.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    for (const char* name : {"zh_CN.GB18030", "ko_KR.EUC-KR", "en_US.ISO-8859-1"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr) break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const platform::Charset charset = charset_of(data[0]);
    // As in a multiplexer, or not.
    const platform::EscLetter esc_letter =
        (data[0] / 3) % 2 == 0 ? platform::EscLetter::kAlt : platform::EscLetter::kEscThenLetter;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    CountingSource source(bytes);
    std::size_t calls = 0;
    while (!source.at_end()) {
        check(++calls <= bytes.size());  // every call takes a byte at least
        std::size_t before = source.taken();
        DecodedKey key = platform::decode_key(source, charset, 0, esc_letter);
        check_key(key);
        check(source.taken() > before);
    }
    check(platform::decode_key(source, charset, 0) == DecodedKey{});
    return 0;
}
