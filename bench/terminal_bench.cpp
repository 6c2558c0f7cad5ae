// Prints what kescfg costs on a real terminal, beside a bare cat of a screenful of text and
// whiptail and dialog showing an input box: bytes per typed key, bytes of the first screen per
// visible cell, time to the first byte and to the first screen, CPU time per key and peak
// memory. Other builds of kescfg given as arguments are measured beside it in the same run.
// Figures only; nothing here passes or fails.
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

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using seen::kCols;
using seen::kRows;
constexpr int kStarts = 31;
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
    bool reads_keys = true;  // false: no typing is measured
};

// What one program measured. When a run failed, error says why and no figure is shown.
struct Figures {
    std::vector<std::size_t> key_bytes;
    std::string third_key;
    std::size_t screen_bytes = 0;
    int screen_cells = 0;
    std::vector<double> first_byte_ms;    // from before the fork, one per start
    std::vector<double> exec_to_byte_ms;  // from the exec, one per start
    std::vector<double> start_ms;         // to the first complete screen, one per start
    std::vector<double> start_cpu_ms;     // one per start
    double typing_cpu_ms = 0;
    std::vector<long> peak_kib;    // the program's own, one per run
    std::vector<long> rusage_kib;  // the child's max RSS, one per run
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

struct Arrivals {
    Clock::time_point first_byte;
    Clock::time_point last_byte;  // of the first screen
};

// Reads until the first screen is shown and output has paused; gives the arrival times of its
// first and last bytes.
Arrivals wait_first_screen(e2e::PtySession& s, const Program& p) {
    std::size_t seen = 0;
    Arrivals at{Clock::now(), Clock::now()};
    bool shown = s.wait_until(
        [&] {
            Clock::time_point now = Clock::now();
            if (s.output().size() != seen) {
                if (seen == 0) at.first_byte = now;
                seen = s.output().size();
                at.last_byte = now;
                return false;
            }
            return p.first_screen_shown(s) && ms_between(at.last_byte, now) >= kScreenQuietMs;
        },
        kWaitMs);
    if (!shown) throw std::runtime_error(p.name + " showed no first screen");
    return at;
}

// Sends keys and reads their answer until the program is quiet; gives the bytes it caused.
std::string answer_to(e2e::PtySession& s, const std::string& keys) {
    std::size_t mark = s.output().size();
    s.send(keys);
    s.wait_until([&] { return s.output().size() > mark; }, kWaitMs);
    s.settle(kKeyQuietMs, kWaitMs);
    return s.output().substr(mark);
}

// The program's peak memory since its exec, in KiB: VmHWM of /proc/PID/status. The max RSS in a
// child's rusage counts the pages it held before its exec as well, a copy of this benchmark's.
long own_peak_kib(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::unique_ptr<FILE, int (*)(FILE*)> status(std::fopen(path.c_str(), "r"), std::fclose);
    if (!status) throw std::runtime_error("cannot read " + path);
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status.get()) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) return kib;
    }
    throw std::runtime_error(path + " gives no VmHWM");
}

// Sends the keys that end the program and gives its resource usage, once its own peak memory
// has been taken. The ended program is only peeked at (WNOWAIT), so that the session still
// reaps it and knows it has gone; glibc's waitid has no rusage argument, hence the system call.
rusage finish(e2e::PtySession& s, const Program& p, Figures& f) {
    f.peak_kib.push_back(own_peak_kib(s.pid()));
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
            f.rusage_kib.push_back(usage.ru_maxrss);
            return usage;
        }
        if (Clock::now() >= deadline) throw std::runtime_error(p.name + " did not end");
        s.settle(10, 10);  // drains the pty, which the program may need to write its last bytes
    }
}

// Starts and ends the program once without typing: times to the first byte and to the first
// screen, its size, and the CPU time of a run without keys.
void measure_start(const Program& p, Figures& f) {
    Clock::time_point t0 = Clock::now();
    std::unique_ptr<e2e::PtySession> s = start(p);
    // The session is made once the program's exec has closed the descriptors it inherited.
    Clock::time_point exec = Clock::now();
    Arrivals at = wait_first_screen(*s, p);
    f.first_byte_ms.push_back(ms_between(t0, at.first_byte));
    f.exec_to_byte_ms.push_back(ms_between(exec, at.first_byte));
    f.start_ms.push_back(ms_between(t0, at.last_byte));
    f.screen_bytes = s->output().size();
    f.screen_cells = non_blank_cells(*s);
    if (!p.open_input.empty()) answer_to(*s, p.open_input);
    f.start_cpu_ms.push_back(cpu_ms(finish(*s, p, f)));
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
    return cpu_ms(finish(*s, p, f));
}

// Runs one measurement unless the program is missing or an earlier one failed; a failure is
// kept as the program's error.
void attempt(std::optional<Figures>& f, const std::function<void(Figures&)>& step) {
    if (!f || !f->error.empty()) return;
    try {
        step(*f);
    } catch (const std::exception& e) {
        f->error = e.what();
    }
}

// Measures every program. The starts take turns, program after program, so that whatever else
// the machine does meanwhile falls on all of them alike; a start of each that is not counted
// comes first and brings the program into the page cache.
std::vector<std::optional<Figures>> measure(const std::vector<Program>& programs) {
    std::vector<std::optional<Figures>> results;
    for (const Program& p : programs) {
        if (access(p.argv[0].c_str(), X_OK) == 0) {
            results.emplace_back(Figures{});
        } else {
            results.emplace_back();
        }
    }
    for (int i = 0; i <= kStarts; ++i) {
        for (std::size_t n = 0; n < programs.size(); ++n) {
            attempt(results[n], [&](Figures& f) {
                Figures warm_up;
                measure_start(programs[n], i == 0 ? warm_up : f);
            });
        }
    }
    for (std::size_t n = 0; n < programs.size(); ++n) {
        if (!programs[n].reads_keys) continue;
        attempt(results[n], [&](Figures& f) {
            std::vector<double> cpu;
            for (int i = 0; i < kTypingRuns; ++i) cpu.push_back(measure_typing(programs[n], f));
            f.typing_cpu_ms = median(cpu);
        });
    }
    return results;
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

// A figure of typing, for the programs that were given keys.
Cell typed(const std::function<std::string(const Figures&)>& figure) {
    return [figure](const Figures& f) { return f.key_bytes.empty() ? "-" : figure(f); };
}

// A figure as a ratio to the same figure of cat, for the programs that were given keys.
Cell to_cat(const std::vector<Program>& programs,
            const std::vector<std::optional<Figures>>& results,
            const std::function<double(const Figures&)>& figure) {
    const Figures* cat = nullptr;
    for (std::size_t n = 0; n < programs.size(); ++n) {
        if (programs[n].name == "cat" && results[n] && results[n]->error.empty()) {
            cat = &*results[n];
        }
    }
    return [=](const Figures& f) {
        if (cat == nullptr || &f == cat || f.key_bytes.empty()) return std::string("-");
        return number(figure(f) / figure(*cat), 2);
    };
}

void print_table(const std::vector<Program>& programs,
                 const std::vector<std::optional<Figures>>& results) {
    std::printf("%-36s", "");
    for (const Program& p : programs) std::printf(" %14s", p.name.c_str());
    std::printf("   %s\n", "goal for kescfg");
    print_row("bytes per key, median", results,
              typed([](const Figures& f) { return std::to_string(median(f.key_bytes)); }), "1");
    print_row("bytes per key, max", results, typed([](const Figures& f) {
                  return std::to_string(*std::max_element(f.key_bytes.begin(), f.key_bytes.end()));
              }),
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
    // A figure, and under it its ratio to cat's.
    auto beside_cat = [&](const std::string& label, int decimals,
                          const std::function<double(const Figures&)>& figure,
                          const std::string& goal, const std::string& ratio_goal) {
        print_row(
            label, results, [&](const Figures& f) { return number(figure(f), decimals); }, goal);
        print_row("  x cat", results, to_cat(programs, results, figure), ratio_goal);
    };
    beside_cat(
        "start to first byte, ms (med)", 2,
        [](const Figures& f) { return median(f.first_byte_ms); }, "", "");
    beside_cat(
        "exec to first byte, ms (med)", 2,
        [](const Figures& f) { return median(f.exec_to_byte_ms); }, "", "");
    print_row(
        "start to first screen, ms (med)", results,
        [](const Figures& f) { return number(median(f.start_ms), 1); }, "below whiptail");
    print_row(
        "CPU of a run without typing, ms", results,
        [](const Figures& f) { return number(median(f.start_cpu_ms), 2); }, "");
    print_row("CPU per key, us", results, typed([](const Figures& f) {
                  return number((f.typing_cpu_ms - median(f.start_cpu_ms)) * 1e3 / kKeys, 1);
              }),
              "");
    beside_cat(
        "peak memory (VmHWM, median), KiB", 0,
        [](const Figures& f) { return static_cast<double>(median(f.peak_kib)); }, "below dialog",
        "<= 1.15");
    print_row(
        "max RSS in rusage (median), KiB", results,
        [](const Figures& f) { return std::to_string(median(f.rusage_kib)); }, "");
}

// A screenful of text as kescfg's first screen shows it, for cat to print: 25 rows, the last
// one without a line end, so that nothing scrolls.
std::string screenful(const Program& kescfg) {
    std::unique_ptr<e2e::PtySession> s = start(kescfg);
    wait_first_screen(*s, kescfg);
    std::string text;
    for (int row = 0; row < kRows; ++row) {
        if (row > 0) text += '\n';
        text += s->row_text(row);
    }
    return text;
}

bool shows_menu(const e2e::PtySession& s) {
    return screen_has(s, seen::kMenuPrompt);
}

Program kescfg(const std::string& name, const std::string& path, const std::string& dir,
               const std::string& term) {
    return {name, {path}, dir, term, "\x1bOP", "\r", shows_menu};
}

// The built kescfg, each other build given as NAME=PATH, cat, whiptail and dialog.
std::vector<Program> programs(const std::string& dir, const std::vector<std::string>& others) {
    auto input_box = [](const e2e::PtySession& s) {
        return screen_has(s, "Name") && screen_has(s, "\u2518");  // the box's lower right corner
    };
    std::vector<Program> list = {kescfg("kescfg", KESCFG_PATH, dir, "xterm-256color"),
                                 kescfg("kescfg no bce", KESCFG_PATH, dir, "screen")};
    for (const std::string& other : others) {
        std::size_t eq = other.find('=');
        if (eq == std::string::npos) throw std::runtime_error("not NAME=PATH: " + other);
        std::string path = fs::absolute(other.substr(eq + 1)).string();
        list.push_back(kescfg(other.substr(0, eq), path, dir, "xterm-256color"));
    }
    // cat prints the screenful and then copies what is typed, until the end of input (Ctrl-D).
    const std::string screen = dir + "/screen.txt";
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(screen.c_str(), "w"), std::fclose);
    std::string text = screenful(list[0]);
    if (!out || std::fwrite(text.data(), 1, text.size(), out.get()) != text.size()) {
        throw std::runtime_error("cannot write " + screen);
    }
    out.reset();
    list.push_back(
        {"cat", {"/bin/cat", screen, "-"}, "", "xterm-256color", "", "\x04", shows_menu, false});
    for (const char* path : {"/usr/bin/whiptail", "/usr/bin/dialog"}) {
        list.push_back({fs::path(path).filename().string(),
                        {path, "--inputbox", "Name", "8", "60"},
                        "",
                        "xterm-256color",
                        "",
                        "\r",
                        input_box});
    }
    return list;
}

}  // namespace

// terminal_bench [NAME=PATH...]: each PATH another build of kescfg, measured beside this one.
int main(int argc, char** argv) {
    // kescfg loads KESTRA.CFG from where it starts; give it a copy in a scratch folder.
    std::vector<std::optional<Figures>> results;
    std::vector<Program> list;
    try {
        support::TempFolder dir("terminal_bench");
        fs::copy_file(EXAMPLE_CONFIG, dir.path() / "KESTRA.CFG");
        list = programs(dir.path().string(), std::vector<std::string>(argv + 1, argv + argc));
        results = measure(list);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "terminal_bench: %s\n", e.what());
        return 1;
    }

    std::printf(
        "%d letters typed one at a time at the end of the input line (%d runs), %d starts taken in"
        " turns, %dx%d, TERM=xterm-256color; \"kescfg no bce\" on TERM=screen, whose erase leaves"
        " the terminal's own background; cat prints the text of kescfg's first screen\n\n",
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
