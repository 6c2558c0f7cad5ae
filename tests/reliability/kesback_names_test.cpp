// Random drawing names and option words against the real kesback, each run both ways in a
// scratch folder: without COMSPEC, starting recording kespass and back programs from PATH, and
// through a recording interpreter named by COMSPEC. The recorders write every argument they receive
// to a file of its own, so that each is compared byte for byte, blanks and newlines included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/reliability/campaign.h"
#include "tests/support/read_file.h"
#include "tests/support/run_to_end.h"
#include "tests/support/seen_texts.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using support::read_file;

constexpr std::string_view kBanner = seen::kKesbackBanner;
constexpr std::string_view kInterpreterActive = "<>|&^\"%";  // refused, as are control bytes
constexpr std::string_view kShellPlain = "_./:-+,=@%";       // as letters, digits: no shell acts

bool is_alnum(unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
}
bool refused_byte(unsigned char b) {
    return b < 0x20 || b == 0x7F ||
           kInterpreterActive.find(static_cast<char>(b)) != std::string_view::npos;
}
bool plain_byte(unsigned char b) {
    return is_alnum(b) || kShellPlain.find(static_cast<char>(b)) != std::string_view::npos;
}
bool comspec_refuses(std::string_view name) {
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return refused_byte(static_cast<unsigned char>(c)); });
}
bool shell_would_act(std::string_view name) {
    return !std::all_of(name.begin(), name.end(),
                        [](char c) { return plain_byte(static_cast<unsigned char>(c)); });
}

// Bytes shown as C escapes, so that a failing name can be read and typed again.
std::string shown(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out + "\"";
}

std::string shown(const std::vector<std::string>& words) {
    std::string out = "{";
    for (const std::string& w : words) out += (out.size() > 1 ? ", " : "") + shown(w);
    return out + "}";
}

// ---- The random drawing names and option words ----

std::size_t pick(std::mt19937_64& rng, std::size_t n) {
    return rng() % n;
}

// Pieces a name is made of: commands that would leave a canary file in the folder if anything
// ran them, and the quoting, expansion and redirection characters of both interpreters.
constexpr std::string_view kFragments[] = {
    "$(touch canary)",
    ";touch canary",
    "'; touch canary; '",
    "`touch canary`",
    "&&touch canary",
    "||touch canary",
    "|touch canary",
    "& touch canary",
    "\ntouch canary\n",
    "\"; touch canary; \"",
    "\\'; touch canary; '",
    "'\"$(touch canary)\"'",
    ">canary",
    ">>canary",
    "2>canary",
    "<canary",
    "$(",
    "${IFS}",
    "$HOME",
    "$0",
    "$@",
    "$$",
    "$((1+1))",
    "${x:-y}",
    "[!a]*",
    "~",
    "~root",
    "{a,b}",
    "%PATH%",
    "%%",
    "^&",
    "'\\''",
    "\\\\",
    "\r\n",
    "-c",
    "--",
    "a=b ",
    "\x1b[2J",
    "\x7f",
    "\x81\x82\x88",
    "\xc3\xa4",
};
constexpr std::string_view kMeta = " \t\n'\"\\$`;&|<>()*?[]{}~#!^%=-";

std::string piece(std::mt19937_64& rng) {
    std::size_t kind = pick(rng, 10);
    if (kind < 4) return std::string(kFragments[pick(rng, std::size(kFragments))]);
    if (kind < 7) return std::string(1, kMeta[pick(rng, kMeta.size())]);
    if (kind < 8) return std::string(1, static_cast<char>(1 + pick(rng, 255)));
    static constexpr std::string_view kAlnum =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string run(1 + pick(rng, 8), 'x');
    for (char& c : run) c = kAlnum[pick(rng, kAlnum.size())];
    return run;
}

// Files in the folder where kesback runs, so that a glob or a redirection that the shell acted
// on shows in what the programs receive or in the files.
constexpr std::string_view kDrawings[] = {"a", "DRAW1"};
constexpr std::string_view kDrawingText = "drawing\n";

// A name of 1 to 300 bytes, none NUL. Of every ten, one holds only what no shell acts on,
// two are such a name and two one of the files with one byte replaced or put in, mostly a
// metacharacter, so that each character alone meets both ways of starting; two hold
// nothing the interpreter refuses, and three anything.
std::string random_name(std::mt19937_64& rng) {
    std::size_t kind = pick(rng, 10);
    std::size_t length = 1 + (pick(rng, 2) == 0 ? pick(rng, 24) : pick(rng, 300));
    std::string name;
    if (pick(rng, 8) == 0) name = pick(rng, 2) == 0 ? "-" : "--";
    while (name.size() < length) {
        for (char c : piece(rng)) {
            auto b = static_cast<unsigned char>(c);
            if ((kind < 5 && !plain_byte(b)) || (kind < 7 && refused_byte(b))) continue;
            name += c;
        }
    }
    name.resize(length);
    if (kind >= 1 && kind <= 4) {
        if (kind >= 3) name = kDrawings[pick(rng, std::size(kDrawings))];
        char one = pick(rng, kind >= 3 ? 10 : 3) == 0 ? static_cast<char>(1 + pick(rng, 255))
                                                      : kMeta[pick(rng, kMeta.size())];
        if (pick(rng, 2) == 0) {
            name[pick(rng, name.size())] = one;
        } else {
            name.insert(pick(rng, name.size() + 1), 1, one);
        }
    }
    return name;
}

// 0 to 4 words, mostly letters, with C, N and S in either case often among them.
std::vector<std::string> random_words(std::mt19937_64& rng) {
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> words(pick(rng, 5));
    for (std::string& word : words) {
        word.resize(pick(rng, 6));
        for (char& c : word) {
            std::size_t kind = pick(rng, 20);
            if (kind < 6) {
                c = "cnsCNS"[pick(rng, 6)];
            } else if (kind < 17) {
                c = kLetters[pick(rng, kLetters.size())];
            } else if (kind < 19) {
                c = "/-+ 0"[pick(rng, 5)];
            } else {
                c = static_cast<char>(1 + pick(rng, 255));
            }
        }
    }
    return words;
}

struct Flags {
    bool skip_kespass = false;
    bool c = false;
    bool s = false;
};

Flags flags_of(const std::vector<std::string>& words) {
    Flags f;
    for (const std::string& word : words) {
        for (char ch : word) {
            if (ch == 'c' || ch == 'C') f.c = true;
            if (ch == 'n' || ch == 'N') f.skip_kespass = true;
            if (ch == 's' || ch == 'S') f.skip_kespass = f.s = true;
        }
    }
    return f;
}

// ---- The scratch folder and the recorders ----

struct Call {
    std::string program;  // "comspec" for the recording interpreter
    std::vector<std::string> args;
    bool operator==(const Call&) const = default;
};

std::string shown(const std::vector<Call>& calls) {
    std::string out;
    for (const Call& c : calls) out += " " + c.program + shown(c.args);
    return calls.empty() ? " none" : out;
}

struct Result {
    int status = -1;  // -1 when kesback did not exit normally
    std::string out;
    std::string err;
    std::vector<Call> calls;
    std::vector<std::string> strays;  // files that appeared, changed or went
};

// Writes each argument to $KES_REC/K.I for the K-th program run and its I-th argument, and the
// program's own name to K.program; then ends as `ends` says.
std::string recorder(const std::string& program, const std::string& ends) {
    return "#!/bin/sh\n"
           "k=1\n"
           "while [ -e \"$KES_REC/$k.program\" ]; do k=$((k + 1)); done\n"
           "printf '%s' " +
           program +
           " > \"$KES_REC/$k.program\"\n"
           "i=0\n"
           "for a in \"$@\"; do i=$((i + 1)); printf '%s' \"$a\" > \"$KES_REC/$k.$i\"; done\n" +
           ends + "\n";
}

// root/work is where kesback runs and must keep only kDrawings, unchanged; root/bin holds the
// stand-in kespass and back, root/comspec the recording interpreter, root/rec what they recorded.
class Scratch {
public:
    Scratch() {
        for (const char* dir : {"work", "bin", "rec"}) fs::create_directory(root_ / dir);
        for (const std::string_view file : kDrawings) {
            std::ofstream(root_ / "work" / file) << kDrawingText;
        }
        script("bin/kespass", recorder("kespass", "exit \"$KES_KESPASS_STATUS\""));
        script("bin/back", recorder("back", "exit \"$KES_BACK_STATUS\""));
        script("comspec", recorder("comspec",
                                   "case \"$2\" in kespass*) exit \"$KES_KESPASS_STATUS\";; esac\n"
                                   "exit \"$KES_BACK_STATUS\""));
        env_ = support::environment_without({"COMSPEC=", "PATH=", "KES_"});
        env_.push_back("PATH=" + (root_ / "bin").string() + ":/usr/bin:/bin");
        env_.push_back("KES_REC=" + (root_ / "rec").string());
    }

    Result run(const std::string& name, const std::vector<std::string>& words, bool comspec,
               int kespass_status, int back_status) {
        std::vector<std::string> env = env_;
        env.push_back("KES_KESPASS_STATUS=" + std::to_string(kespass_status));
        env.push_back("KES_BACK_STATUS=" + std::to_string(back_status));
        if (comspec) env.push_back("COMSPEC=" + (root_ / "comspec").string());
        support::Run run;
        run.argv = {KESBACK_PATH, name};
        run.argv.insert(run.argv.end(), words.begin(), words.end());
        run.env = env;
        run.cwd = (root_ / "work").string();
        run.stdout_file = (root_ / "out").string();
        run.stderr_file = (root_ / "err").string();
        Result r;
        r.status = support::run_to_end(run).exit_code();
        r.out = read_file(run.stdout_file);
        r.err = read_file(run.stderr_file);
        collect(r);
        return r;
    }

private:
    void script(const std::string& name, const std::string& body) const {
        std::ofstream(root_ / name) << body;
        fs::permissions(root_ / name, fs::perms::owner_all);
    }

    // Reads and clears what the recorders wrote, and notes and clears anything else new.
    void collect(Result& r) const {
        std::size_t recorded = 0;
        fs::path rec = root_ / "rec";
        for (int k = 1; fs::exists(rec / (std::to_string(k) + ".program")); ++k) {
            Call call{read_file(rec / (std::to_string(k) + ".program")), {}};
            ++recorded;
            for (int i = 1;; ++i) {
                fs::path arg = rec / (std::to_string(k) + "." + std::to_string(i));
                if (!fs::exists(arg)) break;
                call.args.push_back(read_file(arg));
                ++recorded;
            }
            r.calls.push_back(call);
        }
        std::size_t in_rec = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(rec)) {
            ++in_rec;
            fs::remove_all(e.path());
        }
        if (in_rec != recorded) r.strays.push_back("rec/ holds more than the recorders wrote");
        for (const std::string_view own : kDrawings) {
            fs::path file = root_ / "work" / own;
            if (!fs::exists(file)) {
                r.strays.push_back("work/" + std::string(own) + " gone");
            } else if (!fs::is_regular_file(file) || read_file(file) != kDrawingText) {
                r.strays.push_back("work/" + std::string(own) + " changed");
                fs::remove_all(file);
            } else {
                continue;
            }
            std::ofstream(file) << kDrawingText;
        }
        for (const fs::directory_entry& e : fs::directory_iterator(root_ / "work")) {
            std::string file = e.path().filename().string();
            if (std::find(std::begin(kDrawings), std::end(kDrawings), file) ==
                std::end(kDrawings)) {
                r.strays.push_back("work/" + file);
                fs::remove_all(e.path());
            }
        }
        for (const fs::directory_entry& e : fs::directory_iterator(root_)) {
            std::string file = e.path().filename().string();
            constexpr std::string_view kOwn[] = {"work", "bin", "rec", "comspec", "out", "err"};
            if (std::find(std::begin(kOwn), std::end(kOwn), file) == std::end(kOwn)) {
                r.strays.push_back(file);
                fs::remove_all(e.path());
            }
        }
    }

    support::TempFolder folder_{"kesback_names"};
    const fs::path root_ = folder_.path();
    std::vector<std::string> env_;
};

// ---- The rules ----

// Started directly, each stand-in gets the name as one argument, then the option letters.
std::vector<Call> direct_calls(const std::string& name, const Flags& f) {
    std::vector<Call> calls;
    if (!f.skip_kespass) calls.push_back({"kespass", {name, "H"}});
    Call back{"back", {name}};
    if (f.c) back.args.push_back("C");
    if (f.s) back.args.push_back("S");
    calls.push_back(back);
    return calls;
}

// Under COMSPEC the interpreter gets "/c" and the command text with the name as typed, less the
// blanks that end the text; without options the name ends the back command, so that its own
// trailing blanks go too.
std::vector<Call> comspec_calls(const std::string& name, const Flags& f) {
    std::vector<Call> calls;
    if (!f.skip_kespass) calls.push_back({"comspec", {"/c", "kespass " + name + " H"}});
    std::string back = "back " + name + " ";
    if (f.c) back += " C";
    if (f.s) back += " S";
    back.erase(back.find_last_not_of(' ') + 1);
    calls.push_back({"comspec", {"/c", back}});
    return calls;
}

void expect(std::vector<std::string>& problems, bool holds, const std::string& what) {
    if (!holds) problems.push_back(what);
}

std::vector<std::string> direct_problems(const Result& r, const std::string& name, const Flags& f,
                                         int back_status) {
    std::vector<std::string> p;
    std::vector<Call> want = direct_calls(name, f);
    expect(p, r.calls == want, "runs:" + shown(r.calls) + " instead of" + shown(want));
    expect(p, r.status == back_status, "status " + std::to_string(r.status));
    expect(p, r.out == kBanner, "stdout " + shown(r.out));
    expect(p, r.err.empty(), "stderr " + shown(r.err));
    for (const std::string& s : r.strays) p.push_back("folder: " + shown(s));
    return p;
}

std::vector<std::string> comspec_problems(const Result& r, const std::string& name, const Flags& f,
                                          int back_status) {
    std::vector<std::string> p;
    if (comspec_refuses(name)) {
        expect(p, r.calls.empty(), "a refused name ran:" + shown(r.calls));
        expect(p, r.status == 255, "refused, status " + std::to_string(r.status));
        expect(p,
               r.err.starts_with("kesback: ") && r.err.ends_with("\n") &&
                   std::count(r.err.begin(), r.err.end(), '\n') == 1,
               "refused, stderr " + shown(r.err));
    } else {
        std::vector<Call> want = comspec_calls(name, f);
        expect(p, r.calls == want, "runs:" + shown(r.calls) + " instead of" + shown(want));
        expect(p, r.status == back_status, "status " + std::to_string(r.status));
        expect(p, r.err.empty(), "stderr " + shown(r.err));
    }
    expect(p, r.out == kBanner, "stdout " + shown(r.out));
    for (const std::string& s : r.strays) p.push_back("folder: " + shown(s));
    return p;
}

// Alone, -h, --help and --version are options, both ways: they answer on standard output, with
// no banner, and nothing runs.
bool taken_for_option(const std::string& name, const std::vector<std::string>& words) {
    return words.empty() && (name == "-h" || name == "--help" || name == "--version");
}

std::vector<std::string> option_problems(const Result& r) {
    std::vector<std::string> p;
    expect(p, r.calls.empty(), "an option ran:" + shown(r.calls));
    expect(p, r.status == 0, "option, status " + std::to_string(r.status));
    expect(p, !r.out.empty() && !r.out.starts_with(kBanner), "option, stdout " + shown(r.out));
    expect(p, r.err.empty(), "option, stderr " + shown(r.err));
    for (const std::string& s : r.strays) p.push_back("folder: " + shown(s));
    return p;
}

TEST(KesbackNames, EveryNameReachesTheProgramsWholeOrIsRefused) {
    reliability::Campaign c("kesback_names", 800);
    Scratch scratch;
    long refused = 0, shell_syntax = 0, kespass_skipped = 0, blanks_dropped = 0, options = 0;
    for (long trial = 0; trial < c.trials(); ++trial) {
        std::uint64_t seed = c.seed() + static_cast<std::uint64_t>(trial);
        std::mt19937_64 rng(seed);
        std::string name = random_name(rng);
        std::vector<std::string> words = random_words(rng);
        int kespass_status = static_cast<int>(pick(rng, 256));
        int back_status = static_cast<int>(pick(rng, 256));
        Flags f = flags_of(words);

        std::vector<std::string> problems;
        bool option = taken_for_option(name, words);
        Result direct = scratch.run(name, words, false, kespass_status, back_status);
        for (const std::string& s :
             option ? option_problems(direct) : direct_problems(direct, name, f, back_status)) {
            problems.push_back("direct: " + s);
        }
        Result comspec = scratch.run(name, words, true, kespass_status, back_status);
        for (const std::string& s :
             option ? option_problems(comspec) : comspec_problems(comspec, name, f, back_status)) {
            problems.push_back("COMSPEC: " + s);
        }
        options += option;

        refused += !option && comspec_refuses(name);
        shell_syntax += shell_would_act(name);
        kespass_skipped += f.skip_kespass;
        blanks_dropped += !option && !comspec_refuses(name) && !f.c && !f.s && name.ends_with(' ');
        if (!problems.empty()) {
            ++c.failures;
            std::string all;
            for (const std::string& s : problems) all += "\n  " + s;
            ADD_FAILURE() << "trial seed " << seed << " (KES_SEED=" << seed
                          << " KES_TRIALS=1 replays it): kesback " << shown(name) << " "
                          << shown(words) << all;
        }
    }
    c.extra = " refused_by_comspec=" + std::to_string(refused) +
              " shell_would_act=" + std::to_string(shell_syntax) +
              " kespass_skipped=" + std::to_string(kespass_skipped) +
              " trailing_blanks_dropped=" + std::to_string(blanks_dropped) +
              " taken_for_options=" + std::to_string(options);
}

}  // namespace
