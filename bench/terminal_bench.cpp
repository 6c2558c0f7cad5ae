// Prints what kescfg costs on a real terminal, beside whiptail and dialog showing an input box:
// bytes per typed key, bytes of the first screen per visible cell, time to the first screen,
// CPU time per key and peak memory. Figures only; nothing here passes or fails.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/pty_session.h"
#include "tests/support/seen_texts.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

using seen::kCols;
using seen::kRows;
constexpr int kStarts = 15;
constexpr int kTypingRuns = 3;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
constexpr int kKeys = sizeof kLetters - 1;
constexpr int kScreenQuietMs = 200;  // a first screen is complete once output pauses this long
constexpr int kKeyQuietMs = 60;      // the answer to one key likewise
constexpr int kWaitMs = 10000;

struct Program {
    std::string name;
    std::vector<std::string> argv;
    std::string cwd;
    std::string term;
    std::string open_input;  // keys that bring up the input line
    std::string finish;      // keys that end the program cleanly
    std::function<bool(const e2e::PtySession&)> first_screen_shown;
};

// What one program measured. When a run failed, error says why and no figure is shown.
struct Figures {
    std::vector<std::size_t> key_bytes;
    std::string third_key;
    std::size_t screen_bytes = 0;
    int screen_cells = 0;
    double start_ms = 0;
    double start_cpu_ms = 0;
    double typing_cpu_ms = 0;
    std::vector<long> peak_rss_kib;  // one per run
    std::string error;
};

bool screen_has(const e2e::PtySession& s, const std::string& text) {
    for (int row = 0; row < kRows; ++row) {
        if (s.row_text(row).find(text) != std::string::npos) return true;
    }
    return false;
}

int non_blank_cells(const e2e::PtySession& s) {
    int n = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            std::u32string text = s.cell(row, col).text;
            if (!text.empty() && text != U" ") ++n;
        }
    }
    return n;
}

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double cpu_ms(const rusage& u) {
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string escaped(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char buf[8];
        if (c == 0x1b) {
            out += "\\e";
        } else if (c < 0x20 || c >= 0x7f || c == '\\') {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::unique_ptr<e2e::PtySession> start(const Program& p) {
    e2e::PtyOptions options;
    options.argv = p.argv;
    options.cwd = p.cwd;
    options.env = {"TERM=" + p.term, "LANG=C.UTF-8"};
    options.rows = kRows;
    options.cols = kCols;
    return std::make_unique<e2e::PtySession>(options);
}

// Reads until the first screen is shown and output has paused; gives the arrival time of its
// last byte.
Clock::time_point wait_first_screen(e2e::PtySession& s, const Program& p) {
    std::size_t seen = 0;
    Clock::time_point last = Clock::now();
    bool shown = s.wait_until(
        [&] {
            Clock::time_point now = Clock::now();
            if (s.output().size() != seen) {
                seen = s.output().size();
                last = now;
                return false;
            }
            return p.first_screen_shown(s) && ms_between(last, now) >= kScreenQuietMs;
        },
        kWaitMs);
    if (!shown) throw std::runtime_error(p.name + " showed no first screen");
    return last;
}

// Sends keys and reads their answer until the program is quiet; gives the bytes it caused.
std::string answer_to(e2e::PtySession& s, const std::string& keys) {
    std::size_t mark = s.output().size();
    s.send(keys);
    s.wait_until([&] { return s.output().size() > mark; }, kWaitMs);
    s.settle(kKeyQuietMs, kWaitMs);
    return s.output().substr(mark);
}

// Sends the keys that end the program and gives its resource usage. The ended program is only
// peeked at (WNOWAIT), so that the session still reaps it and knows it has gone; glibc's waitid
// has no rusage argument, hence the system call.
rusage finish(e2e::PtySession& s, const Program& p) {
    s.send(p.finish);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
        siginfo_t info{};
        rusage usage{};
        long r = syscall(SYS_waitid, P_PID, s.pid(), &info, WEXITED | WNOHANG | WNOWAIT, &usage);
        if (r != 0 && errno != EINTR) throw std::runtime_error(p.name + ": waitid failed");
        if (r == 0 && info.si_pid == s.pid()) {
            std::optional<e2e::ExitStatus> status = s.wait_exit(kWaitMs);
            if (!status || !status->exited) throw std::runtime_error(p.name + " was killed");
            return usage;
        }
        if (Clock::now() >= deadline) throw std::runtime_error(p.name + " did not end");
        s.settle(10, 10);  // drains the pty, which the program may need to write its last bytes
    }
}

// Starts and ends the program kStarts times without typing: time to the first screen, its
// size, and the CPU time of a run without keys.
void measure_starts(const Program& p, Figures& f) {
    std::vector<double> times;
    std::vector<double> cpu;
    for (int i = 0; i < kStarts; ++i) {
        Clock::time_point t0 = Clock::now();
        std::unique_ptr<e2e::PtySession> s = start(p);
        times.push_back(ms_between(t0, wait_first_screen(*s, p)));
        f.screen_bytes = s->output().size();
        f.screen_cells = non_blank_cells(*s);
        if (!p.open_input.empty()) answer_to(*s, p.open_input);
        rusage usage = finish(*s, p);
        cpu.push_back(cpu_ms(usage));
        f.peak_rss_kib.push_back(usage.ru_maxrss);
    }
    f.start_ms = median(times);
    f.start_cpu_ms = median(cpu);
}

// Types the letters one at a time at the end of the input line and ends the program; gives
// the CPU time of the run.
double measure_typing(const Program& p, Figures& f) {
    std::unique_ptr<e2e::PtySession> s = start(p);
    wait_first_screen(*s, p);
    if (!p.open_input.empty()) answer_to(*s, p.open_input);
    f.key_bytes.clear();
    for (int i = 0; i < kKeys; ++i) {
        std::string bytes = answer_to(*s, std::string(1, kLetters[i]));
        f.key_bytes.push_back(bytes.size());
        if (i == 2) f.third_key = bytes;
    }
    rusage usage = finish(*s, p);
    f.peak_rss_kib.push_back(usage.ru_maxrss);
    return cpu_ms(usage);
}

std::optional<Figures> measure(const Program& p) {
    if (access(p.argv[0].c_str(), X_OK) != 0) return std::nullopt;
    Figures f;
    try {
        measure_starts(p, f);
        std::vector<double> cpu;
        for (int i = 0; i < kTypingRuns; ++i) cpu.push_back(measure_typing(p, f));
        f.typing_cpu_ms = median(cpu);
    } catch (const std::exception& e) {
        f.error = e.what();
    }
    return f;
}

using Cell = std::function<std::string(const Figures&)>;

std::string number(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

void print_row(const std::string& label, const std::vector<std::optional<Figures>>& results,
               const Cell& cell, const std::string& goal) {
    std::printf("%-36s", label.c_str());
    for (const std::optional<Figures>& r : results) {
        std::string text = !r ? "not installed" : !r->error.empty() ? "failed" : cell(*r);
        std::printf(" %14s", text.c_str());
    }
    std::printf("   %s\n", goal.c_str());
}

void print_table(const std::vector<Program>& programs,
                 const std::vector<std::optional<Figures>>& results) {
    std::printf("%-36s", "");
    for (const Program& p : programs) std::printf(" %14s", p.name.c_str());
    std::printf("   %s\n", "goal for kescfg");
    print_row(
        "bytes per key, median", results,
        [](const Figures& f) { return std::to_string(median(f.key_bytes)); }, "1");
    print_row(
        "bytes per key, max", results,
        [](const Figures& f) {
            return std::to_string(*std::max_element(f.key_bytes.begin(), f.key_bytes.end()));
        },
        "<= 8");
    print_row(
        "first screen, bytes", results,
        [](const Figures& f) { return std::to_string(f.screen_bytes); }, "");
    print_row(
        "first screen, non-blank cells", results,
        [](const Figures& f) { return std::to_string(f.screen_cells); }, "");
    print_row(
        "first screen, bytes per cell", results,
        [](const Figures& f) {
            return number(static_cast<double>(f.screen_bytes) / std::max(1, f.screen_cells), 2);
        },
        "<= 1.3");
    print_row(
        "start to first screen, ms (med)", results,
        [](const Figures& f) { return number(f.start_ms, 1); }, "below whiptail");
    print_row(
        "CPU of a run without typing, ms", results,
        [](const Figures& f) { return number(f.start_cpu_ms, 2); }, "");
    print_row(
        "CPU per key, us", results,
        [](const Figures& f) {
            return number((f.typing_cpu_ms - f.start_cpu_ms) * 1e3 / kKeys, 1);
        },
        "");
    print_row(
        "peak memory (max RSS, median), KiB", results,
        [](const Figures& f) { return std::to_string(median(f.peak_rss_kib)); }, "below dialog");
}

std::vector<Program> programs(const std::string& kescfg_dir) {
    auto input_box = [](const e2e::PtySession& s) {
        return screen_has(s, "Name") && screen_has(s, "\u2518");  // the box's lower right corner
    };
    auto menu = [](const e2e::PtySession& s) { return screen_has(s, seen::kMenuPrompt); };
    return {
        {"kescfg", {KESCFG_PATH}, kescfg_dir, "xterm-256color", "\x1bOP", "\r", menu},
        {"kescfg no bce", {KESCFG_PATH}, kescfg_dir, "screen", "\x1bOP", "\r", menu},
        {"whiptail",
         {"/usr/bin/whiptail", "--inputbox", "Name", "8", "60"},
         "",
         "xterm-256color",
         "",
         "\r",
         input_box},
        {"dialog",
         {"/usr/bin/dialog", "--inputbox", "Name", "8", "60"},
         "",
         "xterm-256color",
         "",
         "\r",
         input_box},
    };
}

}  // namespace

int main() {
    // kescfg loads KESTRA.CFG from where it starts; give it a copy in a scratch folder.
    namespace fs = std::filesystem;
    std::vector<std::optional<Figures>> results;
    std::vector<Program> list;
    {
        support::TempFolder dir("terminal_bench");
        fs::copy_file(EXAMPLE_CONFIG, dir.path() / "KESTRA.CFG");
        list = programs(dir.path().string());
        for (const Program& p : list) results.push_back(measure(p));
    }

    std::printf(
        "%d letters typed one at a time at the end of the input line (%d runs), %d starts, %dx%d,"
        " TERM=xterm-256color; \"kescfg no bce\" on TERM=screen, whose erase leaves the"
        " terminal's own background\n\n",
        kKeys, kTypingRuns, kStarts, kCols, kRows);
    print_table(list, results);
    if (results[0] && results[0]->error.empty()) {
        std::printf("\nkescfg's answer to the third key: \"%s\"\n",
                    escaped(results[0]->third_key).c_str());
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (results[i] && !results[i]->error.empty()) {
            std::printf("%s: %s\n", list[i].name.c_str(), results[i]->error.c_str());
        }
    }
    return 0;
}
