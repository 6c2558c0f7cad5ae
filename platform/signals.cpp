/*
 * Turns signals into flags that ordinary code can collect. A handler sets its flag and then writes
 * to a pipe, so a poll on wake_fd returns. The caller should drain the pipe before taking the
 * flags: drained afterwards, the byte of a signal that came in between would be lost while its
 * flag waits.
 */
#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

namespace platform::signals {

namespace {

volatile std::sig_atomic_t g_break = 0;
volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_suspend = 0;
volatile std::sig_atomic_t g_resumed = 0;
volatile std::sig_atomic_t g_resized = 0;
int g_wake[2] = {-1, -1};

void on_signal(int sig) {
    // write may change errno, and the interrupted code may be about to read it.
    int saved_errno = errno;
    switch (sig) {
        case SIGINT:
            g_break = 1;
            break;
        case SIGTSTP:
            g_suspend = 1;
            break;
        case SIGCONT:
            g_resumed = 1;
            break;
        case SIGWINCH:
            g_resized = 1;
            break;
        default:
            g_end_signal = sig;
            break;
    }
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(g_wake[1], &byte, 1);
    errno = saved_errno;
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};

// Signals that come before the flag is taken count as one.
bool take(volatile std::sig_atomic_t& flag) {
    if (flag == 0) return false;
    flag = 0;
    return true;
}

}  // namespace

void install() {
    if (g_wake[0] < 0 && pipe(g_wake) == 0) {
        // Non-blocking, so a full pipe cannot hang the handler and drain_wake stops when the pipe
        // is empty.
        for (int fd : g_wake) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        for (int fd : g_wake) fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
}

void remove() {
    for (int sig : kSignals) signal(sig, SIG_DFL);
}

int wake_fd() {
    return g_wake[0];
}

void drain_wake() {
    char drain[64];
    while (read(g_wake[0], drain, sizeof drain) > 0) {
    }
}

bool take_break() {
    return take(g_break);
}
bool take_suspend() {
    return take(g_suspend);
}
bool take_resumed() {
    return take(g_resumed);
}
bool take_resized() {
    return take(g_resized);
}
int end_signal() {
    return g_end_signal;
}

}  // namespace platform::signals
