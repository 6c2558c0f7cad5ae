// Prints the wall time of `kesback DRAW1` beside the same two commands run through /bin/sh by
// the benchmark itself, with stand-in kespass and back scripts on PATH, and their ratio. Figures
// only; nothing here passes or fails.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 200;  // of each way, taken in turns so that both see the same machine

// Starts a program with its output to /dev/null and waits for it; false when it failed.
bool run(std::vector<std::string> args, char** envp) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return failed == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

template <typename Way>
bool timed(const Way& way, std::vector<double>& times) {
    Clock::time_point t0 = Clock::now();
    bool ok = way();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    return ok;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    char dir_template[] = "/tmp/kesback_bench.XXXXXX";
    if (mkdtemp(dir_template) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::path dir = dir_template;
    for (const char* program : {"kespass", "back"}) {
        fs::path file = dir / program;
        std::ofstream(file) << "#!/bin/sh\nexit 0\n";
        fs::permissions(file, fs::perms::owner_all);
    }

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view var = *e;
        if (!var.starts_with("COMSPEC=") && !var.starts_with("PATH=")) env.emplace_back(var);
    }
    env.push_back("PATH=" + dir.string() + ":/usr/bin:/bin");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    auto kesback = [&] { return run({KESBACK_PATH, "DRAW1"}, envp.data()); };
    auto direct = [&] {
        return run({"/bin/sh", "-c", "kespass DRAW1 H"}, envp.data()) &&
               run({"/bin/sh", "-c", "back DRAW1"}, envp.data());
    };
    auto bare = [&] { return run({"/bin/true"}, envp.data()); };
    std::vector<double> kesback_ms;
    std::vector<double> direct_ms;
    std::vector<double> bare_ms;
    bool ok = true;
    for (int i = 0; i < kRuns && ok; ++i) {
        ok = timed(kesback, kesback_ms) && timed(direct, direct_ms) && timed(bare, bare_ms);
    }
    fs::remove_all(dir);
    if (!ok) {
        std::printf("a run failed; no figures\n");
        return 1;
    }

    double k = median(kesback_ms);
    double d = median(direct_ms);
    std::printf("%d runs each, stand-in kespass and back scripts that exit at once\n\n", kRuns);
    std::printf("%-40s %10.3f\n", "kesback DRAW1, ms (median)", k);
    std::printf("%-40s %10.3f\n", "the two commands through /bin/sh, ms", d);
    std::printf("%-40s %10.3f   goal <= 1.00\n", "ratio", k / d);
    // What a launcher of its own costs, one more program started, against the two shells that
    // starting the programs itself saves.
    std::printf("\n%-40s %10.3f\n", "/bin/true, one program started, ms", median(bare_ms));
    return 0;
}
