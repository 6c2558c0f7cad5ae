// Prints the wall time of `kesback DRAW1` beside the same two commands run through /bin/sh by
// the benchmark itself, with stand-in kespass and back scripts on PATH, and their ratio. Figures
// only; nothing here passes or fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_to_end.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 200;  // of each way, taken in turns so that both see the same machine

// Starts a program with its output to /dev/null and waits for it; false when it failed.
bool run(std::vector<std::string> args, const std::vector<std::string>& env) {
    support::Run run;
    run.argv = std::move(args);
    run.env = env;
    run.stdin_file = "";  // this process's own
    run.stdout_file = "/dev/null";
    try {
        return support::run_to_end(run).exit_code() == 0;
    } catch (const std::runtime_error&) {
        return false;
    }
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
    support::TempFolder folder("kesback_bench");
    const fs::path& dir = folder.path();
    for (const char* program : {"kespass", "back"}) {
        fs::path file = dir / program;
        std::ofstream(file) << "#!/bin/sh\nexit 0\n";
        fs::permissions(file, fs::perms::owner_all);
    }

    std::vector<std::string> env = support::environment_without({"COMSPEC=", "PATH="});
    env.push_back("PATH=" + dir.string() + ":/usr/bin:/bin");

    auto kesback = [&] { return run({KESBACK_PATH, "DRAW1"}, env); };
    auto direct = [&] {
        return run({"/bin/sh", "-c", "kespass DRAW1 H"}, env) &&
               run({"/bin/sh", "-c", "back DRAW1"}, env);
    };
    auto bare = [&] { return run({"/bin/true"}, env); };
    std::vector<double> kesback_ms;
    std::vector<double> direct_ms;
    std::vector<double> bare_ms;
    bool ok = true;
    for (int i = 0; i < kRuns && ok; ++i) {
        ok = timed(kesback, kesback_ms) && timed(direct, direct_ms) && timed(bare, bare_ms);
    }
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
