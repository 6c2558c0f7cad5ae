#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/charset.h"
#include "platform/dos.h"
#include "platform/key_decoder.h"
#include "platform/pc_keys.h"
#include "platform/screen_writer.h"
#include "platform/signals.h"
#include "platform/size_notice.h"
#include "platform/terminfo.h"
#include "platform/video.h"

namespace platform {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// What the start changes in the terminal's own settings, each given back on every way out
// (give_settings_back):
// - xterm sends Alt with a key as an 8-bit character unless asked to send Esc before the key,
//   as other terminals do; Alt-1 to Alt-0 then reach the program as the aliases of F1 to F10.
//   Its own choice is saved first. Only terminals that say they are xterm get the request:
//   kitty, which says so in its own name, reports the mode as unknown.
// - The cursor takes the light grey of attribute 0x07, so that it shows on the black screen in
//   terminals that draw it in their own foreground colour, black where that is black on white
//   (rxvt-unicode). At the end the terminal is told to take its own colour again; no terminal
//   is asked for its colour, as some answer black for "the theme's" and others answer with the
//   grey already set. The reset ends in BEL: rxvt-unicode, which does not know it, shows the
//   backslash of ESC \ as text. rxvt-unicode has no colour of its own to go back to, so there
//   the cursor stays grey until the window is closed.
// - A terminal smaller than the screen is asked once to become 80 x 25 (xterm's window
//   operation). One that did is asked at the end to take the size it had, unless its size has
//   been changed since.
constexpr char kAltSendsEsc[] = "\x1b[?1036s\x1b[?1036h";
constexpr char kAltGivenBack[] = "\x1b[?1036r";
constexpr char kCursorLightGrey[] = "\x1b]12;rgb:aa/aa/aa\x1b\\";
constexpr char kCursorColourReset[] = "\x1b]112\a";

// How long a terminal asked for a new size is given to take it before the size notice shows.
constexpr int kResizeWaitMs = 500;

std::string size_request(int rows, int cols) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

// Leaves the terminal as the restored start mode leaves the PC screen: default colours, blank,
// cursor at the top left and showing.
constexpr char kRestoreScreen[] = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h";

bool is_linux_console(const char* term) {
    return term != nullptr && std::strncmp(term, "linux", 5) == 0;
}

bool in_multiplexer(const terminfo::Surroundings& where) {
    return where.in_tmux || where.in_screen;
}

// Where the program runs, from its environment.
terminfo::Surroundings surroundings() {
    return {std::getenv("TERM"), std::getenv("TMUX") != nullptr, std::getenv("STY") != nullptr};
}

// kitty reports each request it lacks on its own error stream.
bool is_kitty(const char* term) {
    return term != nullptr && std::strcmp(term, "xterm-kitty") == 0;
}

// xterm has the Alt-sends-Esc mode; inside a multiplexer the request would reach the
// multiplexer, which has not.
bool takes_alt_mode(const terminfo::Surroundings& where) {
    std::string_view term = where.term != nullptr ? where.term : "";
    bool xterm = term == "xterm" || term.starts_with("xterm-");
    return xterm && !is_kitty(where.term) && !in_multiplexer(where);
}

// A multiplexer's pane, the Linux console and kitty have the size they have.
bool can_be_resized(const terminfo::Surroundings& where) {
    return !in_multiplexer(where) && !is_linux_console(where.term) && !is_kitty(where.term);
}

bool erase_fills_background(const terminfo::Surroundings& where) {
    return terminfo::erase_fills_background(
        where, terminfo::search_folders(std::getenv("TERMINFO"), std::getenv("HOME"),
                                        std::getenv("TERMINFO_DIRS")));
}

// The terminal's size; nullopt when it does not say.
std::optional<winsize> terminal_size() {
    winsize ws{};
    if (ioctl(kOut, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
    return ws;
}

bool holds_screen(const winsize& ws) {
    return ws.ws_col >= kCols && ws.ws_row >= kRows;
}

// Terminal input read in blocks and handed to the key decoder byte by byte.
class InputSource : public ByteSource {
public:
    int get(int timeout_ms) override {
        if (!buffered_.empty()) {
            int b = buffered_.front();
            buffered_.pop_front();
            return b;
        }
        pollfd p{kIn, POLLIN, 0};
        int ready = poll(&p, 1, timeout_ms);
        if (ready <= 0) return -1;
        unsigned char chunk[256];
        ssize_t n = read(kIn, chunk, sizeof chunk);
        if (n <= 0) {
            closed_ = n == 0 || (errno != EINTR && errno != EAGAIN);
            return -1;
        }
        buffered_.insert(buffered_.end(), chunk + 1, chunk + n);
        return chunk[0];
    }
    void unget(int byte) override { buffered_.push_front(static_cast<unsigned char>(byte)); }
    bool has_buffered() const { return !buffered_.empty(); }
    bool closed() const { return closed_; }

private:
    std::deque<unsigned char> buffered_;
    bool closed_ = false;
};

InputSource g_input;

}  // namespace

struct Terminal::State {
    State(Video& video, Charset charset);
    ~State();
    int read_code();

    void enter_raw_mode();
    void leave_raw_mode();
    void act_on_signals();
    void suspend();
    void check_size();
    void show();
    void send_settings();
    void ask_for_screen_size();
    void give_settings_back();
    void send(const std::string& bytes);

    Video& video_;
    Charset charset_;
    terminfo::Surroundings where_;
    ScreenWriter writer_;
    EscLetter esc_letter_;
    std::optional<winsize> size_before_;  // the size of a terminal that became 80 x 25 when asked
    termios saved_{};
    bool raw_ = false;
    bool fits_ = true;
    int pending_scan_ = -1;
};

const char Terminal::kCtrlZHelp[] = "  Ctrl-Z          suspend; fg brings the screen back\n";

std::string Terminal::unusable_reason() {
    if (!isatty(kIn)) return "standard input is not a terminal";
    if (!isatty(kOut)) return "standard output is not a terminal";
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set";
    if (std::strcmp(term, "dumb") == 0) return "the terminal (TERM=dumb) cannot show a full screen";
    return {};
}

Terminal::State::State(Video& video, Charset charset)
    : video_(video),
      charset_(charset),
      where_(surroundings()),
      writer_(charset_, erase_fills_background(where_)),
      esc_letter_(in_multiplexer(where_) ? EscLetter::kEscThenLetter : EscLetter::kAlt) {
    tcgetattr(kIn, &saved_);
    signals::install();
    enter_raw_mode();
    send_settings();
    check_size();
}

Terminal::State::~State() {
    give_settings_back();
    leave_raw_mode();
    signals::remove();
}

void Terminal::State::enter_raw_mode() {
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_lflag |= ISIG;  // Ctrl-C and Ctrl-Z arrive as signals, whatever the program is doing
    // The signal keys flush no input: a key that poll has reported must still be there for the
    // read after it, which would otherwise block and swallow the signal. The keys typed before
    // them are dropped where the signal is acted on.
    raw.c_lflag |= NOFLSH;
    raw.c_cflag |= CS8;
    raw.c_cc[VINTR] = 3;
    raw.c_cc[VSUSP] = 26;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_ = tcsetattr(kIn, TCSADRAIN, &raw) == 0;
    writer_.invalidate();
}

void Terminal::State::leave_raw_mode() {
    if (raw_) tcsetattr(kIn, TCSADRAIN, &saved_);
    raw_ = false;
}

void Terminal::State::send_settings() {
    std::string bytes = takes_alt_mode(where_) ? kAltSendsEsc : "";
    if (!is_linux_console(where_.term)) bytes += kCursorLightGrey;  // it has no such request
    send(bytes);
    ask_for_screen_size();
}

void Terminal::State::ask_for_screen_size() {
    std::optional<winsize> size = terminal_size();
    if (!size || holds_screen(*size) || !can_be_resized(where_)) return;
    winsize before = *size;
    send(size_request(kRows, kCols));
    // The terminal tells of its new size by SIGWINCH, which wakes the wait; the flag stays for
    // the keyboard wait to act on.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kResizeWaitMs);
    for (auto now = std::chrono::steady_clock::now(); now < deadline;
         now = std::chrono::steady_clock::now()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        pollfd p{signals::wake_fd(), POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count()) + 1) > 0) signals::drain_wake();
        size = terminal_size();
        if (size && holds_screen(*size)) {
            size_before_ = before;
            return;
        }
    }
}

// The settings before the clear, so that a terminal that shows a request as text has it
// cleared away.
void Terminal::State::give_settings_back() {
    std::string bytes = takes_alt_mode(where_) ? kAltGivenBack : "";
    if (!is_linux_console(where_.term)) bytes += kCursorColourReset;
    if (size_before_) {
        std::optional<winsize> size = terminal_size();
        if (size && size->ws_row == kRows && size->ws_col == kCols) {
            bytes += size_request(size_before_->ws_row, size_before_->ws_col);
        }
        size_before_.reset();
    }
    send(bytes + kRestoreScreen);
}

void Terminal::State::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(kOut, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{kOut, POLLOUT, 0};
            poll(&p, 1, 100);
        } else {
            return;  // the terminal is gone; nothing more can be shown
        }
    }
}

void Terminal::State::suspend() {
    tcflush(kIn, TCIFLUSH);
    give_settings_back();
    leave_raw_mode();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stops here until the shell continues the program
    signals::install();
    enter_raw_mode();
    send_settings();
    check_size();
}

void Terminal::State::check_size() {
    std::optional<winsize> size = terminal_size();
    bool fits = !size || holds_screen(*size);
    if (!fits) {
        std::string notice = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
        std::vector<std::string> lines = size_notice(size->ws_col, size->ws_row, where_.in_tmux);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            notice += (i > 0 ? "\r\n" : "") + lines[i];
        }
        send(notice);
    }
    fits_ = fits;
    writer_.invalidate();
}

void Terminal::State::act_on_signals() {
    signals::drain_wake();
    if (int sig = signals::end_signal(); sig != 0) throw ProgramEnd{1, sig};
    if (signals::take_suspend()) {
        suspend();
        signals::take_resumed();  // the continue that ended our own stop is handled
    }
    if (signals::take_resumed()) {  // continued after a stop we did not make ourselves
        enter_raw_mode();
        check_size();
    }
    if (signals::take_resized()) check_size();
}

void Terminal::State::show() {
    if (!fits_) return;
    std::string bytes = writer_.update(video_);
    if (video_.take_bells() > 0) bytes += '\a';
    send(bytes);
}

int Terminal::State::read_code() {
    if (pending_scan_ >= 0) return std::exchange(pending_scan_, -1);
    for (;;) {
        act_on_signals();
        if (signals::take_break()) {
            tcflush(kIn, TCIFLUSH);
            return kBreakCode;
        }
        if (!g_input.has_buffered()) {
            show();
            pollfd fds[2] = {{kIn, POLLIN, 0}, {signals::wake_fd(), POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 || (fds[0].revents & POLLIN) == 0) {
                if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw ProgramEnd{1, SIGHUP};
                continue;
            }
        }
        DecodedKey key = decode_key(g_input, charset_, 0, esc_letter_);
        if (g_input.closed()) throw ProgramEnd{1, SIGHUP};
        if (!fits_) continue;  // the user cannot see what the keys would do
        if (std::optional<int> code = first_code(key, pending_scan_)) return *code;
        if (key.kind == DecodedKey::Kind::kBell) send("\a");
    }
}

Terminal::Terminal(Video& video, Charset charset)
    : state_(std::make_unique<State>(video, charset)) {}

Terminal::~Terminal() = default;

int Terminal::read_code() {
    return state_->read_code();
}

}  // namespace platform
