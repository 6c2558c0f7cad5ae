/*
 * Converts between code page 437 bytes and the locale's characters by way of Unicode, and makes
 * outside text fit to show in a message. Reading walks the text through a StringSource, the source
 * the key decoder uses, so arguments and typed keys are read by the same read_character. It stops
 * at the first character it can't convert, while writing puts "?" and goes on.
 */
#include "platform/locale_text.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/key_decoder.h"

namespace platform {

std::string to_locale_text(std::string_view bytes, Charset charset) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<std::uint8_t>(c);
        std::optional<std::string> shown = charset.terminal_bytes(cp437::to_unicode(byte));
        out += shown ? *shown : "?";
    }
    return out;
}

CodePageText from_locale_text(std::string_view text, Charset charset) {
    CodePageText result;
    StringSource source(text);
    for (int byte = source.get(0); byte >= 0; byte = source.get(0)) {
        if (byte < 0x80) {
            result.bytes += static_cast<char>(byte);
            continue;
        }
        // The first byte is already taken; read_character gets it as an argument and pulls the
        // others from the source, so the loop resumes behind the whole character.
        std::optional<char32_t> ch = read_character(source, charset, byte);
        if (!ch) {
            result.fault = charset.kind() == Charset::Kind::kAscii
                               ? "a byte above 127, which the locale's ASCII lacks"
                               : "bytes that are no character of the locale";
            // The bytes converted so far stay in the result: "5 €" leaves "5 " beside the fault.
            // Callers must look at fault before they use bytes.
            return result;
        }
        std::optional<std::uint8_t> code = cp437::from_unicode(*ch);
        if (!code) {
            char name[16];
            // The longest result is "U+" with eight hex digits and the final NUL, 11 chars, which
            // fits in 16.
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(*ch));
            result.fault = std::string("the character ") + name + ", which code page 437 lacks";
            return result;
        }
        result.bytes += static_cast<char>(*code);
    }
    return result;
}

std::string escape_controls(std::string_view text, Charset charset) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        auto byte = static_cast<std::uint8_t>(text[at]);
        std::size_t length = 1;  // of the character at this byte
        bool control = byte < 0x20 || byte == 0x7f;
        if (byte >= 0x80) {
            switch (charset.kind()) {
                case Charset::Kind::kUtf8: {
                    // A source of its own over the tail, so a failed read moves nothing here:
                    // length stays 1, and the next byte is judged afresh.
                    StringSource rest(text.substr(at + 1));
                    std::optional<char32_t> ch = read_character(rest, charset, byte);
                    control = !ch || *ch <= 0x9f;
                    // The length follows from the code point, as U+20AC is 0x800 or more and below
                    // 0x10000, so 3 bytes. This relies on overlong forms giving no character.
                    if (ch) length = *ch < 0x800 ? 2 : *ch < 0x10000 ? 3 : 4;
                    break;
                }
                case Charset::Kind::kAscii:
                    control = true;
                    break;
                case Charset::Kind::kOther:
                    control = byte <= 0x9f;
                    break;
                case Charset::Kind::kCp437:
                    control = false;  // every byte above 127 is a letter or a picture
                    break;
                case Charset::Kind::kCodePage: {
                    // A console acts on characters, after it has converted the bytes.
                    StringSource rest(text.substr(at + 1));
                    std::optional<char32_t> ch = read_character(rest, charset, byte);
                    control = !ch || *ch < 0x20 || (*ch >= 0x7f && *ch <= 0x9f);
                    if (ch) length = 1 + rest.consumed();
                    break;
                }
            }
        }
        std::string_view character = text.substr(at, length);
        at += length;
        if (!control) {
            out += character;
            continue;
        }
        for (char c : character) {
            constexpr char kHex[] = "0123456789abcdef";
            auto b = static_cast<std::uint8_t>(c);
            out += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
        }
    }
    return out;
}

}  // namespace platform
