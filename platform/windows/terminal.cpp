// The Windows console as the PC's screen and keyboard. The program draws on a screen buffer of
// its own, 80 x 25, made active at the start; at the end the user's buffer is active again with
// its size and its lines, and its window is blanked with the cursor at its top left, as the
// restored start mode leaves the PC screen (and the POSIX terminal).
#include "platform/terminal.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/console_keys.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/pc_keys.h"

namespace platform {

namespace {

static_assert(console_state::kRightAlt == RIGHT_ALT_PRESSED &&
              console_state::kLeftAlt == LEFT_ALT_PRESSED &&
              console_state::kRightCtrl == RIGHT_CTRL_PRESSED &&
              console_state::kLeftCtrl == LEFT_CTRL_PRESSED &&
              console_state::kShift == SHIFT_PRESSED);

// The status with which Windows ends a console program that does not catch its console's
// closing: the program ends with it after giving the console back, as on POSIX it ends by the
// SIGHUP it caught.
constexpr int kClosedStatus = static_cast<int>(STATUS_CONTROL_C_EXIT);

// Set by the control handler, which the system runs on a thread of its own, and acted on by the
// keyboard wait, which the event wakes.
std::atomic<bool> g_break{false};
std::atomic<bool> g_closing{false};
HANDLE g_wake = nullptr;

BOOL WINAPI on_control(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            g_break = true;
            SetEvent(g_wake);
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            g_closing = true;
            SetEvent(g_wake);
            // The process would end as this returns: the keyboard wait gives the console back
            // and main ends the program with its status first. Windows ends a program that takes
            // too long by itself.
            Sleep(INFINITE);
            return TRUE;
        default:
            return FALSE;
    }
}

// The input modes of the user's console with the line editing, the echo, the mouse and the
// terminal sequences off: keys come as events, Ctrl-C reaches the control handler, and a change
// of the buffer's size comes as an event.
DWORD key_event_mode(DWORD user_mode) {
    DWORD off =
        ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;
    return (user_mode & ~off) | ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
}

// Blanks the window of a screen buffer in its own colours and puts the cursor at its top left.
void blank_window(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen, &info)) return;
    const SMALL_RECT& window = info.srWindow;
    auto width = static_cast<DWORD>(window.Right - window.Left + 1);
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        DWORD written = 0;
        FillConsoleOutputCharacterW(screen, L' ', width, {window.Left, row}, &written);
        FillConsoleOutputAttribute(screen, info.wAttributes, width, {window.Left, row}, &written);
    }
    SetConsoleCursorPosition(screen, {window.Left, window.Top});
}

}  // namespace

struct Terminal::State {
    explicit State(Video& video);
    ~State();
    int read_code();

    void fit_screen();
    void show();
    void bell();
    void read_input();

    Video& video_;
    HANDLE in_ = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE user_screen_ = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    DWORD user_input_mode_ = 0;
    CONSOLE_CURSOR_INFO user_cursor_{25, TRUE};
    std::deque<DecodedKey> keys_;
    int pending_scan_ = -1;
    // What the console shows; fresh_ when it must all be written again.
    std::array<Cell, kRows * kCols> shown_{};
    std::array<CHAR_INFO, kRows * kCols> out_{};
    int shown_row_ = 0;
    int shown_col_ = 0;
    bool shown_visible_ = false;
    bool fresh_ = true;
};

const char Terminal::kCtrlZHelp[] =
    "  Ctrl-Z          the character 26 (no suspend), as DOS typed it\n";

std::string Terminal::unusable_reason() {
    DWORD mode = 0;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode))
        return "standard input is not a console";
    if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        return "standard output is not a console";
    return {};
}

Terminal::State::State(Video& video) : video_(video) {
    // Made first, so that nothing of the user's console has changed if it cannot be made.
    screen_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot make a console screen");
    if (g_wake == nullptr) g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    GetConsoleCursorInfo(user_screen_, &user_cursor_);
    GetConsoleMode(in_, &user_input_mode_);
    // Ctrl-C reaches the handler even when the program was started to ignore it.
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(on_control, TRUE);
    SetConsoleMode(in_, key_event_mode(user_input_mode_));
    SetConsoleActiveScreenBuffer(screen_);
    fit_screen();
}

Terminal::State::~State() {
    SetConsoleActiveScreenBuffer(user_screen_);
    CloseHandle(screen_);
    blank_window(user_screen_);
    // Set again, though it has not changed: wine shows the cursor of the buffer made active only
    // when it is set.
    SetConsoleCursorInfo(user_screen_, &user_cursor_);
    SetConsoleMode(in_, user_input_mode_);
    SetConsoleCtrlHandler(on_control, FALSE);
}

// Buffer and window of 80 x 25. The window must lie inside the buffer at every step: it is cut
// to fit 80 x 25 first, then the buffer takes its size, then the window grows to the whole
// buffer. Nothing is set when the sizes are right already, as each setting gives a size event.
void Terminal::State::fit_screen() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen_, &info)) return;
    int width = info.srWindow.Right - info.srWindow.Left + 1;
    int height = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (info.dwSize.X == kCols && info.dwSize.Y == kRows && width == kCols && height == kRows)
        return;
    SMALL_RECT inside{0, 0, static_cast<SHORT>(std::min(width, kCols) - 1),
                      static_cast<SHORT>(std::min(height, kRows) - 1)};
    SetConsoleWindowInfo(screen_, TRUE, &inside);
    SetConsoleScreenBufferSize(screen_, {kCols, kRows});
    SMALL_RECT whole{0, 0, kCols - 1, kRows - 1};
    SetConsoleWindowInfo(screen_, TRUE, &whole);
}

void Terminal::State::bell() {
    DWORD written = 0;
    WriteConsoleW(screen_, L"\a", 1, &written, nullptr);
}

// The whole screen in one write when a cell has changed, then the cursor where it changed.
void Terminal::State::show() {
    bool changed = fresh_;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            const Cell& cell = video_.cell(row, col);
            Cell& shown = shown_[row * kCols + col];
            if (cell == shown) continue;
            shown = cell;
            changed = true;
        }
    }
    if (changed) {
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            out_[i].Char.UnicodeChar = static_cast<WCHAR>(cp437::to_unicode(shown_[i].ch));
            out_[i].Attributes = shown_[i].attr;
        }
        SMALL_RECT area{0, 0, kCols - 1, kRows - 1};
        WriteConsoleOutputW(screen_, out_.data(), {kCols, kRows}, {0, 0}, &area);
    }
    int row = video_.cursor_row();
    int col = video_.cursor_col();
    if (fresh_ || row != shown_row_ || col != shown_col_) {
        SetConsoleCursorPosition(screen_, {static_cast<SHORT>(col), static_cast<SHORT>(row)});
        shown_row_ = row;
        shown_col_ = col;
    }
    bool visible = video_.cursor_visible();
    if (fresh_ || visible != shown_visible_) {
        CONSOLE_CURSOR_INFO cursor{user_cursor_.dwSize, visible ? TRUE : FALSE};
        SetConsoleCursorInfo(screen_, &cursor);
        shown_visible_ = visible;
    }
    fresh_ = false;
    if (video_.take_bells() > 0) bell();
}

// Waits for console input or the control handler, and queues the keys of the events that came.
// A console that has gone ends the program as its closing does.
void Terminal::State::read_input() {
    HANDLE waits[] = {in_, g_wake};
    DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0 + 1) return;  // the flags are read by read_code
    std::array<INPUT_RECORD, 64> records;
    DWORD count = 0;
    if (woken != WAIT_OBJECT_0 ||
        !ReadConsoleInputW(in_, records.data(), static_cast<DWORD>(records.size()), &count))
        throw ProgramEnd{kClosedStatus, 0};
    for (DWORD i = 0; i < count; ++i) {
        const INPUT_RECORD& record = records[i];
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            fit_screen();
            fresh_ = true;
            continue;
        }
        if (record.EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
        DecodedKey key =
            console_key({event.bKeyDown != FALSE, event.wVirtualKeyCode,
                         static_cast<char16_t>(event.uChar.UnicodeChar), event.dwControlKeyState});
        if (key.kind == DecodedKey::Kind::kNothing) continue;
        for (WORD n = 0; n < std::max<WORD>(event.wRepeatCount, 1); ++n) keys_.push_back(key);
    }
}

int Terminal::State::read_code() {
    if (pending_scan_ >= 0) return std::exchange(pending_scan_, -1);
    for (;;) {
        if (g_closing) throw ProgramEnd{kClosedStatus, 0};
        if (g_break.exchange(false)) {
            // The keys typed before the break go with it.
            FlushConsoleInputBuffer(in_);
            keys_.clear();
            return kBreakCode;
        }
        if (keys_.empty()) {
            show();
            read_input();
            continue;
        }
        DecodedKey key = keys_.front();
        keys_.pop_front();
        if (std::optional<int> code = first_code(key, pending_scan_)) return *code;
        if (key.kind == DecodedKey::Kind::kBell) bell();
    }
}

// The console speaks UTF-16 whatever the locale: its charset plays no part.
Terminal::Terminal(Video& video, Charset /*charset*/) : state_(std::make_unique<State>(video)) {}

Terminal::~Terminal() = default;

int Terminal::read_code() {
    return state_->read_code();
}

}  // namespace platform
