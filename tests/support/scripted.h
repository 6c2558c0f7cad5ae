// The test machine's keyboard: codes from a list. When the list runs out the run ends with
// KeysExhausted, so that a test can look at the state it reached.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

struct KeysExhausted {};

// A list of keyboard codes, built up from pieces: keys("ABC") + fkey(10).
class Keys {
public:
    Keys() = default;
    Keys(std::initializer_list<int> codes) : codes_(codes) {}
    Keys& operator+=(const Keys& more);
    friend Keys operator+(Keys a, const Keys& b) { return a += b; }
    const std::vector<int>& codes() const { return codes_; }

private:
    std::vector<int> codes_;
};

Keys keys(std::string_view text);  // ordinary characters, one code each
Keys ext(std::uint8_t scan);       // an extended key: 0, then the scan code
Keys fkey(int n);                  // F1..F10
Keys enter();
Keys line(std::string_view text);  // the characters, then Enter
Keys esc();
Keys backspace();
Keys ctrl_break();

class ScriptedKeyboard : public Keyboard {
public:
    ScriptedKeyboard() = default;
    explicit ScriptedKeyboard(const Keys& script) { push(script); }
    void push(const Keys& more);
    int read_code() override;
    std::size_t remaining() const { return pending_.size(); }

private:
    std::deque<int> pending_;
};

}  // namespace platform
