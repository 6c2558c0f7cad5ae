// Prints the median wall time of each mode for scripts of kescfg, run on the example
// configuration, beside a bare start of /bin/true, and their ratio to the goal of 1.5. --set also
// runs in a folder on tmpfs (/dev/shm), where flushing the saved file to disk costs nothing, to
// tell the program's own time from the disk's. Figures only; nothing here passes or fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_to_end.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 400;  // of each command, taken in turns so that all see the same machine
constexpr double kGoal = 1.5;

struct Way {
    const char* name;
    std::vector<std::string> argv;
    fs::path dir;
    std::vector<double> times;
};

// Starts a program in the folder with its output to /dev/null and waits for it; the status.
int run(const std::vector<std::string>& argv, const fs::path& dir) {
    support::Run run;
    run.argv = argv;
    run.env = {"LANG=C.UTF-8"};
    run.cwd = dir.string();
    run.stdout_file = "/dev/null";
    run.stderr_file = "/dev/null";
    return support::run_to_end(run).exit_code();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    support::TempFolder folder("command_bench");
    const fs::path& dir = folder.path();
    fs::copy_file(EXAMPLE_CONFIG, dir / "KESTRA.CFG");
    const std::string kescfg = KESCFG_PATH;
    std::vector<Way> ways = {
        {"/bin/true", {"/bin/true"}, dir, {}},
        {"kescfg --get PANX", {kescfg, "--get", "PANX"}, dir, {}},
        {"kescfg --list", {kescfg, "--list"}, dir, {}},
        {"kescfg --check", {kescfg, "--check"}, dir, {}},
        {"kescfg --set PANX=5 XY=ON", {kescfg, "--set", "PANX=5", "XY=ON"}, dir, {}},
    };
    std::optional<support::TempFolder> shm;
    if (fs::is_directory("/dev/shm")) {
        setenv("TMPDIR", "/dev/shm", 1);
        shm.emplace("command_bench");
        fs::copy_file(EXAMPLE_CONFIG, shm->path() / "KESTRA.CFG");
        ways.push_back({"  the same on tmpfs", ways.back().argv, shm->path(), {}});
    }
    try {
        for (int i = 0; i < kRuns; ++i) {
            for (Way& way : ways) {
                Clock::time_point t0 = Clock::now();
                int status = run(way.argv, way.dir);
                way.times.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                // --check finds the example's printer driver missing here, which is status 1.
                if (status != 0 && status != 1) {
                    std::fprintf(stderr, "command_bench: %s gave status %d\n", way.name, status);
                    return 1;
                }
            }
        }
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "command_bench: %s\n", e.what());
        return 1;
    }
    double base = median(ways[0].times);
    std::printf("median of %d runs each; goal: each command within %.1f x /bin/true\n\n", kRuns,
                kGoal);
    std::printf("%-28s %10s %10s\n", "command", "ms", "x true");
    for (const Way& way : ways) {
        double m = median(way.times);
        std::printf("%-28s %10.3f %10.2f\n", way.name, m, m / base);
    }
    return 0;
}
