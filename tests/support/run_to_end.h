// For tests and benchmarks: starts a program with its standard files on files or a pipe, waits
// for its end and gives its wait status and what it wrote to the pipe.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct Run {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::vector<std::string> env;   // exactly these NAME=value entries
    std::string cwd;                // empty: the current directory
    // Standard input read from this file, output and error written to theirs, created or emptied
    // first. Empty: the one this process has.
    std::string stdin_file = "/dev/null";
    std::string stdout_file;
    std::string stderr_file;
    bool stdout_to_pipe = false;  // instead of stdout_file: read into Ended::out until it closes
    int timeout_ms = 0;           // killed when still running after this long; 0: no limit
};

struct Ended {
    pid_t pid = -1;
    std::optional<int> wait_status;  // as waitpid gives it; nothing when killed at the timeout
    std::string out;                 // what it wrote to the pipe

    // The exit code, or -1 when the program did not exit normally.
    int exit_code() const;
};

// Throws std::runtime_error when the program cannot be started.
Ended run_to_end(const Run& run);

// This process's environment without the variables whose entries begin with one of prefixes.
std::vector<std::string> environment_without(std::initializer_list<std::string_view> prefixes);

}  // namespace support
