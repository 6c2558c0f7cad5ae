/*
 * Starts a program with posix_spawn, its standard files set up by a list of file actions, then
 * collects what it writes to the pipe and reaps it. The pipe is read to its end before the wait,
 * because a program that fills the pipe would block and never end if nobody read it.
 */
#include "tests/support/run_to_end.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace support {

namespace {

// The pointers lead into the strings of texts, so texts must stay alive and unchanged until the
// spawn. The null ends the array, as exec requires.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// An empty name adds no action, so the child inherits the descriptor.
void open_on(posix_spawn_file_actions_t& actions, int fd, const std::string& file) {
    if (file.empty()) return;
    int flags = fd == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_addopen(&actions, fd, file.c_str(), flags, 0600);
}

// Gives -1 both for an error and, with WNOHANG, for a child still running; real statuses are not
// negative.
int wait_for(pid_t pid, int options) {
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, options);
    } while (r < 0 && errno == EINTR);
    return r == pid ? status : -1;
}

}  // namespace

int Ended::exit_code() const {
    return wait_status && WIFEXITED(*wait_status) ? WEXITSTATUS(*wait_status) : -1;
}

Ended run_to_end(const Run& run) {
    std::vector<std::string> args = run.argv;
    std::vector<std::string> env = run.env;
    std::vector<char*> argv = c_strings(args);
    std::vector<char*> envp = c_strings(env);

    int pipe_fds[2] = {-1, -1};
    if (run.stdout_to_pipe && pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Actions run in the order added, so relative file names below are looked up in cwd.
    if (!run.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.cwd.c_str());
    open_on(actions, 0, run.stdin_file);
    if (run.stdout_to_pipe) {
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    } else {
        open_on(actions, 1, run.stdout_file);
    }
    open_on(actions, 2, run.stderr_file);
    Ended ended;
    int failed = posix_spawn(&ended.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before the read loop, or read would never report the
    // end.
    if (run.stdout_to_pipe) close(pipe_fds[1]);
    if (failed != 0) {
        if (run.stdout_to_pipe) close(pipe_fds[0]);
        throw std::runtime_error("cannot start " + run.argv[0]);
    }

    if (run.stdout_to_pipe) {
        char buf[4096];
        for (;;) {
            ssize_t n = read(pipe_fds[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            ended.out.append(buf, static_cast<std::size_t>(n));
        }
        close(pipe_fds[0]);
    }
    if (run.timeout_ms == 0) {
        int status = wait_for(ended.pid, 0);
        if (status >= 0) ended.wait_status = status;
        return ended;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(run.timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = wait_for(ended.pid, WNOHANG);
        if (status >= 0) {
            ended.wait_status = status;
            return ended;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The killed child is still reaped, so no zombie stays; its status is dropped, which makes
    // exit_code give -1.
    kill(ended.pid, SIGKILL);
    wait_for(ended.pid, 0);
    return ended;
}

std::vector<std::string> environment_without(std::initializer_list<std::string_view> prefixes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view var = *e;
        // The prefix is compared with the whole entry: "TERM" drops TERMINFO=x too, "TERM=" only
        // TERM itself.
        if (std::none_of(prefixes.begin(), prefixes.end(),
                         [&](std::string_view p) { return var.starts_with(p); })) {
            env.emplace_back(var);
        }
    }
    return env;
}

}  // namespace support
