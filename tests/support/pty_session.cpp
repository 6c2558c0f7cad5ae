/*
 * Runs a program on a pseudo-terminal and plays the terminal's part. The constructor forks a
 * child, which sets up its session and standard files and execs, while a close-on-exec pipe tells
 * the parent whether that worked. From then on pump carries output from the master side into the
 * raw record and the emulated screen, and the waiting methods keep calling it, because a program
 * whose output nobody reads blocks once the pty is full. child_ is the process to wait for and
 * pid_ the program itself; they differ only under job control. Once status_ is set, the child has
 * been reaped and its pid must not be signalled.
 */
#include "tests/support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// What the child tells the session through the report pipe before its exec. The pipe is
// closed on exec, so end of file with no failure report means the program runs.
struct Report {
    enum Kind : int { kProgramPid, kFailure };
    int kind;
    int value;  // the program's pid, or errno
};

// Everything the child needs, made before fork so that the child allocates nothing.
struct Launch {
    // The pointers borrow from the constructor's locals and options; the child reads its own copy
    // of that memory after fork.
    char* const* argv;
    char* const* envp;
    const char* cwd;  // nullptr: stay where we are
    int master;
    int slave;
    int report;
    bool job_control;
    bool controlling_terminal;
    const char* files[3];  // for standard input, output and error; nullptr: the pty
};

// A report is far below the size that a pipe writes atomically, so reports from the shell process
// and the program cannot mix, and the reader can cut the bytes at multiples of sizeof(Report).
void write_report(int fd, Report::Kind kind, int value) {
    Report r{kind, value};
    [[maybe_unused]] ssize_t n = write(fd, &r, sizeof r);
}

// Must directly follow the failing call, since errno is read here. _exit leaves out the exit
// handlers and stdio buffers copied from the parent.
[[noreturn]] void fail_child(int report) {
    write_report(report, Report::kFailure, errno);
    _exit(127);
}

// execve does not search PATH, and a relative argv[0] is resolved after the chdir. It returns only
// on failure, so the last line needs no test.
[[noreturn]] void exec_program(const Launch& l) {
    if (l.cwd != nullptr && chdir(l.cwd) != 0) fail_child(l.report);
    execve(l.argv[0], l.argv, l.envp);
    fail_child(l.report);
}

// Under job control: the shell's part. Puts the program into a process group of its own in the
// terminal's foreground, waits for it and ends the same way it did.
[[noreturn]] void run_job(const Launch& l) {
    // This pipe never carries a byte: end of file, when the shell closes its end, is the signal to
    // go on. Without it the program could touch the terminal while still in the background and be
    // stopped for it.
    int go[2];
    if (pipe(go) != 0) fail_child(l.report);
    pid_t program = fork();
    if (program < 0) fail_child(l.report);
    if (program == 0) {
        // The program's own copy of the write end has to go, or the read below would never see end
        // of file.
        close(go[1]);
        setpgid(0, 0);
        char byte = 0;
        while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
        }
        close(go[0]);
        exec_program(l);
    }
    close(go[0]);
    // Both processes make this call, so the group exists before tcsetpgrp whichever of them runs
    // first.
    setpgid(program, program);
    // Standard input must be the controlling terminal here, so job control fails with a stdin file
    // or without a controlling terminal.
    if (tcsetpgrp(STDIN_FILENO, program) != 0) {
        kill(program, SIGKILL);
        fail_child(l.report);
    }
    // Sent before the program is let go, so the pid comes ahead of any report of a failed exec.
    // The parent sees end of file only when this copy of the pipe and the program's are both
    // closed.
    write_report(l.report, Report::kProgramPid, program);
    close(l.report);
    close(go[1]);  // the program may exec now that it is in the foreground
    int status = 0;
    while (waitpid(program, &status, 0) < 0) {
        if (errno != EINTR) _exit(127);
    }
    if (WIFSIGNALED(status)) {
        // Dying of the same signal lets the session's waitpid see it as if it had started the
        // program directly.
        std::signal(WTERMSIG(status), SIG_DFL);
        kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// Blocked and ignored signals survive an exec, so both are reset, or the program would inherit the
// test runner's. setsid comes before TIOCSCTTY because only a session leader without a terminal
// can acquire one.
[[noreturn]] void run_child(const Launch& l) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) std::signal(sig, SIG_DFL);
    if (setsid() < 0) fail_child(l.report);
    if (l.controlling_terminal && ioctl(l.slave, TIOCSCTTY, 0) < 0) fail_child(l.report);
    for (int fd = 0; fd < 3; ++fd) {
        if (l.files[fd] == nullptr) {
            if (dup2(l.slave, fd) < 0) fail_child(l.report);
            continue;
        }
        // Relative names are resolved in the test's own folder, as the chdir to cwd comes later,
        // in exec_program.
        int flags = fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
        int file = open(l.files[fd], flags, 0600);
        if (file < 0) fail_child(l.report);
        // open gives the lowest free descriptor, which may already be the wanted one; closing it
        // then would lose the file.
        if (file != fd) {
            if (dup2(file, fd) < 0) fail_child(l.report);
            close(file);
        }
    }
    if (l.slave > 2) close(l.slave);
    // Close-on-exec is not enough here: under job control this process stays on as the shell and
    // never execs.
    close(l.master);
    if (l.job_control) run_job(l);
    exec_program(l);
}

// The pointers lead into the given strings, which must outlive the result unchanged. The closing
// nullptr is the end mark that execve needs.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Never below 0, because poll takes a negative timeout as waiting without end.
int remaining_ms(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// A standard file's name for the child, or nullptr for the pty.
const char* file_or_pty(const std::string& name) {
    return name.empty() ? nullptr : name.c_str();
}

constexpr int kStartTimeoutMs = 10000;

}  // namespace

PtySession::PtySession(const PtyOptions& options)
    : screen_(options.rows, options.cols, options.erase_fills_background) {
    if (options.argv.empty()) throw std::invalid_argument("PtySession: no program given");
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(options.rows);
    ws.ws_col = static_cast<unsigned short>(options.cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Non-blocking, so that pump can read until nothing is left and send can notice a full pty
    // instead of hanging in write.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    tcgetattr(slave_, &initial_settings_);

    std::vector<std::string> argv_texts = options.argv;
    std::vector<std::string> env_texts = options.env;
    std::vector<char*> argv = c_strings(argv_texts);
    std::vector<char*> envp = c_strings(env_texts);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        int e = errno;
        // A constructor that throws gets no destructor call, so the descriptors are given back
        // here; errno was saved first because close may change it.
        release();
        throw std::runtime_error(std::string("pipe: ") + std::strerror(e));
    }
    Launch launch{argv.data(),
                  envp.data(),
                  options.cwd.empty() ? nullptr : options.cwd.c_str(),
                  master_,
                  slave_,
                  report[1],
                  options.job_control,
                  options.controlling_terminal,
                  {file_or_pty(options.stdin_file), file_or_pty(options.stdout_file),
                   file_or_pty(options.stderr_file)}};
    child_ = fork();
    if (child_ == 0) run_child(launch);
    // While the parent held a write end, the loop below would never see end of file.
    close(report[1]);
    if (child_ < 0) {
        int e = errno;
        close(report[0]);
        release();
        throw std::runtime_error(std::string("fork: ") + std::strerror(e));
    }
    pid_ = child_;

    // Read the reports until the exec closes the pipe.
    std::string failure;
    std::string received;
    auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    for (;;) {
        pollfd p{report[0], POLLIN, 0};
        int ready = poll(&p, 1, remaining_ms(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            failure = "it did not start in time";
            break;
        }
        char buf[64];
        ssize_t n = read(report[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        received.append(buf, static_cast<std::size_t>(n));
    }
    close(report[0]);
    // A failed exec under job control leaves two reports, 16 bytes with 4-byte ints: the one at 0
    // sets pid_, the one at 8 sets the failure text.
    for (std::size_t at = 0; at + sizeof(Report) <= received.size(); at += sizeof(Report)) {
        Report r{};
        std::memcpy(&r, received.data() + at, sizeof r);
        if (r.kind == Report::kProgramPid) pid_ = r.value;
        if (r.kind == Report::kFailure) failure = std::strerror(r.value);
    }
    if (!failure.empty()) {
        release();
        throw std::runtime_error("cannot run " + options.argv[0] + ": " + failure);
    }
}

PtySession::~PtySession() {
    release();
}

void PtySession::release() {
    if (child_ > 0) {
        reap(WNOHANG);
        if (!status_) {
            // Under job control, killing child_ alone would leave the program running. Neither pid
            // can have been reused, as child_ is not reaped yet and the blocking reap comes last.
            if (pid_ > 0) kill(pid_, SIGKILL);
            kill(child_, SIGKILL);
            reap(0);
        }
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    master_ = slave_ = -1;
}

void PtySession::send(const std::string& bytes) {
    // One deadline for the whole text; progress does not extend it.
    auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (remaining_ms(deadline) == 0) {
                throw std::runtime_error("PtySession::send: the program reads no input");
            }
            pump(10);  // the program may be waiting for its output to be read
        } else {
            throw std::runtime_error(std::string("PtySession::send: ") + std::strerror(errno));
        }
    }
}

std::size_t PtySession::pump(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0 || (p.revents & POLLIN) == 0) return 0;
    std::size_t total = 0;
    char buf[4096];
    for (;;) {
        ssize_t n = read(master_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output_.append(buf, static_cast<std::size_t>(n));
        screen_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        total += static_cast<std::size_t>(n);
    }
    // Answers to the program's queries go back as a terminal sends them; whatever does not
    // fit into the pty at once is dropped rather than waited for.
    std::string replies = screen_.take_replies();
    if (!replies.empty()) {
        [[maybe_unused]] ssize_t n = write(master_, replies.data(), replies.size());
    }
    return total;
}

// Each arrival starts the quiet period anew. With quiet_ms 50, output at 30 and 70 ms makes it
// return at about 120 ms, unless timeout_ms cuts it short. The result holds only what came during
// this call.
std::string PtySession::settle(int quiet_ms, int timeout_ms) {
    std::size_t mark = output_.size();
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int left = remaining_ms(deadline);
        if (left == 0) break;
        if (pump(std::min(quiet_ms, left)) == 0) break;
    }
    return output_.substr(mark);
}

// The condition is tested before the deadline, so a timeout of 0 still tests it once. Waits are
// cut to 50 ms so that changes without output, such as new terminal settings, are noticed too: 120
// ms of silence is waited as 50, 50 and 20.
bool PtySession::wait_until(const std::function<bool()>& done, int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (done()) return true;
        int left = remaining_ms(deadline);
        if (left == 0) return false;
        pump(std::min(left, 50));
    }
}

bool PtySession::wait_for_text(const std::string& text, int timeout_ms) {
    return wait_until(
        [&] {
            for (int r = 0; r < screen_.rows(); ++r) {
                if (row_text(r).find(text) != std::string::npos) return true;
            }
            return false;
        },
        timeout_ms);
}

// Works after the program has ended as well, because the session keeps its own slave descriptor
// open.
termios PtySession::settings() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

void PtySession::resize(int rows, int cols) {
    // The screen changes first, so that what the program draws on the SIGWINCH from the ioctl
    // meets the new size.
    screen_.resize(rows, cols);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
}

void PtySession::signal(int sig) {
    if (pid_ > 0 && !status_) kill(pid_, sig);
}

// With WNOHANG a child still running gives 0 and status_ stays empty. A stopped child is not
// reported either, as WUNTRACED is not asked for; stopped() looks in /proc instead.
void PtySession::reap(int options) {
    if (status_ || child_ <= 0) return;
    int st = 0;
    pid_t r;
    do {
        r = waitpid(child_, &st, options);
    } while (r < 0 && errno == EINTR);
    if (r != child_) return;
    ExitStatus e;
    if (WIFEXITED(st)) {
        e.exited = true;
        e.code = WEXITSTATUS(st);
    } else if (WIFSIGNALED(st)) {
        e.signal = WTERMSIG(st);
    }
    status_ = e;
}

bool PtySession::running() {
    reap(WNOHANG);
    return !status_;
}

bool PtySession::stopped() const {
    if (status_ || pid_ <= 0) return false;
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(file, line);
    // The state follows the command name, which is in parentheses and may hold blanks.
    std::size_t paren = line.rfind(')');
    // In "41 (a) b) T 1" the last parenthesis ends the name, and the state stands two characters
    // further on.
    return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'T';
}

std::optional<ExitStatus> PtySession::wait_exit(int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        reap(WNOHANG);
        if (status_) break;
        int left = remaining_ms(deadline);
        if (left == 0) return std::nullopt;
        // Output must be read while waiting, or a program blocked on a full pty would never reach
        // its exit.
        pump(std::min(left, 20));
    }
    settle(50, 2000);  // what the program wrote last may still be on its way through the pty
    return status_;
}

// Compared field by field, since a memcmp would also take in padding bytes.
bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc) &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

bool blank(const PtySession& s, int rows, int cols) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            ScreenCell cell = s.cell(r, c);
            if (!cell.text.empty() && cell.text != U" ") return false;
            // A space with a colour set still counts as something left on the screen.
            if (cell.fg != -1 || cell.bg != -1) return false;
        }
    }
    return true;
}

bool left_clean(const PtySession& s) {
    return blank(s) && s.cursor_row() == 0 && s.cursor_col() == 0 && s.cursor_visible();
}

// Row labels count from 1 but the cursor position from 0: a cursor on the line labelled 5 is given
// as row 4.
std::string dump(const PtySession& s, int rows) {
    std::ostringstream out;
    out << "\nscreen (cursor row " << s.cursor_row() << " col " << s.cursor_col()
        << (s.cursor_visible() ? ", visible" : ", hidden") << "):\n";
    for (int r = 0; r < rows; ++r)
        out << (r < 9 ? " " : "") << r + 1 << "|" << s.row_text(r) << "\n";
    return out.str();
}

}  // namespace e2e
