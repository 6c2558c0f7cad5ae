/*
 * Builds key lists as plain integer codes and queues them for read_code, which hands them out in
 * order, one per call.
 */
#include "tests/support/scripted.h"

namespace platform {

Keys& Keys::operator+=(const Keys& more) {
    codes_.insert(codes_.end(), more.codes_.begin(), more.codes_.end());
    return *this;
}

Keys keys(std::string_view text) {
    Keys k;
    // The cast keeps bytes above 127 positive: 0xE4 gives 228, not -28 where char is signed.
    for (char c : text) k += Keys{static_cast<std::uint8_t>(c)};
    return k;
}

Keys ext(std::uint8_t scan) {
    return Keys{0, scan};
}
Keys fkey(int n) {
    // n counts from 1 and is not checked.
    return ext(static_cast<std::uint8_t>(scan::kF1 + n - 1));
}
Keys enter() {
    return Keys{13};
}
Keys line(std::string_view text) {
    return keys(text) + enter();
}
Keys esc() {
    return Keys{27};
}
Keys backspace() {
    return Keys{8};
}
Keys ctrl_break() {
    return Keys{kBreakCode};
}

void ScriptedKeyboard::push(const Keys& more) {
    pending_.insert(pending_.end(), more.codes().begin(), more.codes().end());
}

int ScriptedKeyboard::read_code() {
    // Checked first, since front() on an empty deque is undefined.
    if (pending_.empty()) throw KeysExhausted{};
    int code = pending_.front();
    pending_.pop_front();
    return code;
}

}  // namespace platform
