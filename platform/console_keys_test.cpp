/*
 * Feeds made-up console key events to console_key and compares the kind and code of the result
 * with tables. The tests follow the branches of the translation: keys found by virtual-key code,
 * Alt combinations, editing and control keys, typed characters, releases and lone modifiers. Their
 * rows go through check, which labels a failure with the row's name.
 */
#include "platform/console_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/keyboard.h"

namespace platform {
namespace {

using console_state::kLeftAlt;
using console_state::kLeftCtrl;
using console_state::kRightAlt;
using console_state::kRightCtrl;
using console_state::kShift;

DecodedKey ch(int code) {
    return {DecodedKey::Kind::kChar, static_cast<std::uint8_t>(code)};
}
DecodedKey ext(int scan) {
    return {DecodedKey::Kind::kExtended, static_cast<std::uint8_t>(scan)};
}
const DecodedKey kBell = {DecodedKey::Kind::kBell, 0};
const DecodedKey kNothing = {};

// A key pressed: its virtual key, the character it types and the control-key state.
ConsoleKey press(std::uint16_t vk, char16_t typed, std::uint32_t state = 0) {
    return {true, vk, typed, state};
}

struct KeyCase {
    const char* name;
    ConsoleKey event;
    DecodedKey key;
};

void check(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedKey got = console_key(c.event);
        EXPECT_EQ(got.kind, c.key.kind);
        // Widened to int so that a failure prints the code as a number rather than a character.
        EXPECT_EQ(int{got.code}, int{c.key.code});
    }
}

// The plain, Shift, Ctrl and Alt codes of F1 to F10 are four runs of ten, from 59, 84, 94 and 104,
// so Ctrl-F2 is 94 + 1 = 95. F11 and F12 lie outside the runs. Shift-Left keeps the plain 75,
// while Ctrl and Alt give Left codes of their own.
TEST(ConsoleKeys, KeysThatTypeNothingGiveTheirPcScanCodes) {
    check({
        {"F1", press(0x70, 0), ext(59)},
        {"F10", press(0x79, 0), ext(68)},
        {"Shift-F1", press(0x70, 0, kShift), ext(84)},
        {"Shift-F10", press(0x79, 0, kShift), ext(93)},
        {"Ctrl-F1", press(0x70, 0, kLeftCtrl), ext(94)},
        {"right Ctrl-F10", press(0x79, 0, kRightCtrl), ext(103)},
        {"Alt-F1", press(0x70, 0, kLeftAlt), ext(104)},
        {"right Alt-F10", press(0x79, 0, kRightAlt), ext(113)},
        {"Ctrl-Alt-Shift-F2 (Ctrl wins)", press(0x71, 0, kLeftCtrl | kLeftAlt | kShift), ext(95)},
        {"F11", press(0x7A, 0), ext(133)},
        {"Shift-F12", press(0x7B, 0, kShift), ext(136)},
        {"Up", press(0x26, 0), ext(72)},
        {"Down", press(0x28, 0), ext(80)},
        {"Left", press(0x25, 0), ext(75)},
        {"Right", press(0x27, 0), ext(77)},
        {"Home", press(0x24, 0), ext(71)},
        {"End", press(0x23, 0), ext(79)},
        {"PgUp", press(0x21, 0), ext(73)},
        {"PgDn", press(0x22, 0), ext(81)},
        {"Insert", press(0x2D, 0), ext(82)},
        {"Delete", press(0x2E, 0), ext(83)},
        {"Shift-Left", press(0x25, 0, kShift), ext(75)},
        {"Ctrl-Left", press(0x25, 0, kLeftCtrl), ext(115)},
        {"Alt-Left", press(0x25, 0, kLeftAlt), ext(155)},
    });
}

// Letters and digits are told by the virtual key, so Alt-Q is found though the event types a small
// q. Alt-1 gives 59, the code of F1, and Alt-0 gives 68, that of F10. The comma is neither and
// gives kNone because it types something.
TEST(ConsoleKeys, AltWithDigitIsFKeyWithLetterItsAltCode) {
    check({
        {"Alt-1", press('1', u'1', kLeftAlt), ext(59)},
        {"Alt-9", press('9', u'9', kLeftAlt), ext(67)},
        {"Alt-0", press('0', u'0', kLeftAlt), ext(68)},
        {"right Alt-5", press('5', u'5', kRightAlt), ext(63)},
        {"Alt-Q", press('Q', u'q', kLeftAlt), ext(16)},
        {"Alt-A", press('A', u'a', kLeftAlt), ext(30)},
        {"Alt-M", press('M', u'm', kLeftAlt), ext(50)},
        {"Alt-comma", press(0xBC, u',', kLeftAlt), ext(scan::kNone)},
        {"Alt alone", press(0x12, 0, kLeftAlt), kNothing},
    });
}

// Ctrl-@ needs Ctrl without Alt and an event with no character; AltGr holds both, so it falls
// through to the typed unit 0 and gives nothing.
TEST(ConsoleKeys, EditingAndControlKeysGiveTheirCodes) {
    check({
        {"Enter", press(0x0D, 13), ch(13)},
        {"Backspace", press(0x08, 8), ch(8)},
        {"Ctrl-Backspace", press(0x08, 127, kLeftCtrl), ch(8)},
        {"Esc with no character", press(0x1B, 0), ch(27)},
        {"Esc", press(0x1B, 27), ch(27)},
        {"Tab", press(0x09, 9), ch(9)},
        {"Shift-Tab", press(0x09, 9, kShift), ext(15)},
        {"Ctrl-A", press('A', 1, kLeftCtrl), ch(1)},
        {"Ctrl-Z", press('Z', 26, kRightCtrl), ch(26)},
        {"Ctrl-@", press('2', 0, kLeftCtrl | kShift), ext(3)},
        {"AltGr-2 typing nothing", press('2', 0, kRightAlt | kLeftCtrl), kNothing},
    });
}

// The pictures U+25D8 and U+266A stand at bytes 8 and 13, the codes of Backspace and Enter, so a
// bell is expected instead, while the smiley passes as byte 1. A surrogate pair rings once, for
// its first half.
TEST(ConsoleKeys, TypedCharactersGiveTheirCodePage437Bytes) {
    check({
        {"a", press('A', u'a'), ch('a')},
        {"Shift-A", press('A', u'A', kShift), ch('A')},
        {"keypad 1", press(0x61, u'1'), ch('1')},
        {"e acute", press(0, u'\u00E9'), ch(0x82)},
        {"light shade", press(0, u'\u2591'), ch(0xB0)},
        {"smiley picture", press(0, u'\u263A'), ch(1)},
        {"AltGr @", press('Q', u'@', kRightAlt | kLeftCtrl), ch('@')},
        {"euro, not in the code page", press(0, u'\u20AC'), kBell},
        {"AltGr euro", press('E', u'\u20AC', kRightAlt | kLeftCtrl), kBell},
        {"picture of Backspace", press(0, u'\u25D8'), kBell},
        {"picture of Enter", press(0, u'\u266A'), kBell},
        {"first surrogate", press(0, u'\xD83D'), kBell},
        {"second surrogate", press(0, u'\xDE00'), kNothing},
    });
}

// A release counts only for the Alt key, whose event carries the character composed on the keypad:
// 130 is 0x82, the e acute.
TEST(ConsoleKeys, ReleasesAndModifiersAloneGiveNothing) {
    check({
        {"a let go", {false, 'A', u'a', 0}, kNothing},
        {"F1 let go", {false, 0x70, 0, 0}, kNothing},
        {"Shift", press(0x10, 0, kShift), kNothing},
        {"Ctrl", press(0x11, 0, kLeftCtrl), kNothing},
        {"a key with no code", press(0, 0), kNothing},
        {"Alt let go after Alt-1-3-0 on the keypad", {false, 0x12, u'\u00E9', 0}, ch(0x82)},
    });
}

}  // namespace
}  // namespace platform
