// Many programs changing one configuration file at once: `kescfg --set`s started together, some
// killed midway, and the editor saving while they run. Whatever the order, no value that a
// writer reported as saved is lost, the file is always one whole save, and no temporary file
// stays beside it; the editor says so before it replaces a file that changed on disk since it
// loaded or saved it.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kescfg/config/config_text.h"
#include "kescfg/config/param_table.h"
#include "platform/text_mode.h"
#include "tests/reliability/campaign.h"
#include "tests/support/pty_session.h"
#include "tests/support/read_file.h"
#include "tests/support/seen_texts.h"
#include "tests/support/temp_folder.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using kescfg::Param;

constexpr char kTarget[] = "KESTRA.CFG";
constexpr char kBusy[] = "kescfg: KESTRA.CFG: another program is changing it\n";
constexpr char kChangedNote[] = "FILE CHANGED BY ANOTHER PROGRAM SINCE IT WAS LOADED";
// Generous, so that a loaded machine makes a trial slower, never failing.
constexpr int kWaitMs = 20000;

// The parameters the writers set, with values that the rules accept: plain texts, a plotter and
// two numbers. The first kTextKeys are plain texts.
constexpr Param kKeys[] = {
    Param::kTitle1, Param::kTitle2, Param::kTitle3, Param::kTitle4,  Param::kTitle5, Param::kTitle6,
    Param::kTitle7, Param::kTitle8, Param::kLibr1,  Param::kLibr2,   Param::kLibr3,  Param::kLibr4,
    Param::kLibr5,  Param::kLibr6,  Param::kLibr7,  Param::kLibr8,   Param::kLibr9,  Param::kBom1,
    Param::kBom2,   Param::kBom3,   Param::kPrompt, Param::kPlotter, Param::kRptx,   Param::kRpty,
};
constexpr std::size_t kTextKeys = 21;
static_assert(kKeys[kTextKeys - 1] == Param::kPrompt);
constexpr std::size_t kWriters = std::size(kKeys);
static_assert(kWriters >= 24);

// A value of the parameter that no other writer of the trial gives (tag names the trial and
// the writer), and that the file held before the trial, if any, lacks: the example's RPTX and
// RPTY are 10 and -10.
std::string value_for(Param p, const std::string& tag, std::mt19937_64& rng) {
    if (p == Param::kRptx || p == Param::kRpty) return std::to_string(11 + rng() % 245);
    if (p == Param::kPlotter) return "HP " + tag;
    return "VALUE " + tag;
}

// The values that the bytes load as, when they are exactly those of a save of them: a file
// that a save wrote whole, and not parts of several.
std::optional<kescfg::ParamValues> whole_save(const std::string& bytes) {
    std::array<char, kescfg::kConfigTextLimit> text;
    platform::TextModeReader reader(text);
    reader.feed(bytes);
    kescfg::ParamValues values;
    kescfg::read_config_text(reader.text(), values);
    std::array<char, kescfg::kConfigTextMost> saved;
    std::string_view again(saved.data(), kescfg::write_config_text(values, saved));
    if (platform::to_file_bytes(again) != bytes) return std::nullopt;
    return values;
}

// A trial's folder: work/ holds the configuration file and nothing else, logs/ what each
// writer wrote.
class Scratch {
public:
    Scratch() {
        fs::create_directory(work());
        fs::create_directory(root_.path() / "logs");
    }
    fs::path work() const { return root_.path() / "work"; }
    fs::path log(std::size_t writer) const {
        return root_.path() / "logs" / std::to_string(writer);
    }
    fs::path target() const { return work() / kTarget; }
    void write_target(const std::string& bytes) const {
        std::ofstream(target(), std::ios::binary) << bytes;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& e : fs::directory_iterator(work()))
            found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    support::TempFolder root_{"kescfg-concurrent"};
};

// One `kescfg --set KEY=VALUE` in the work folder.
struct Writer {
    Writer(Param k, std::string v) : key(k), value(std::move(v)) {}

    Param key;
    std::string value;
    pid_t pid = -1;
    bool ended = false;
    int status = -1;  // as waitpid gives it
    std::string log;  // what it wrote to standard output and error

    std::string set() const { return std::string(kescfg::key_name(key)) + "=" + value; }
    bool exited(int code) const {
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == code;
    }
    bool killed() const { return ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    std::string described() const {
        return set() + " (status " + std::to_string(status) + ", wrote " +
               testing::PrintToString(log) + ")";
    }
};

// Writers forked and held at a gate, then let through together, so that all of them run at
// the same time rather than one after the other as they were forked.
class Gate {
public:
    Gate() {
        if (::pipe(fds_) != 0) throw std::runtime_error("pipe failed");
    }
    ~Gate() {
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void fork_writers(std::vector<Writer>& writers, const Scratch& dir) {
        for (std::size_t i = 0; i < writers.size(); ++i) fork_writer(writers[i], dir, dir.log(i));
    }
    // Lets every writer waiting at the gate go on.
    void open() {
        ::close(fds_[1]);
        fds_[1] = -1;
    }

private:
    // The child waits at the gate for its end of file, then runs kescfg; between fork and exec
    // it makes only system calls.
    void fork_writer(Writer& w, const Scratch& dir, const fs::path& log) {
        std::string args[] = {KESCFG_PATH, "--set", w.set()};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), nullptr};
        std::string lang = "LANG=C.UTF-8";
        char* envp[] = {lang.data(), nullptr};
        std::string work = dir.work().string();
        std::string log_path = log.string();
        w.pid = ::fork();
        if (w.pid < 0) throw std::runtime_error("fork failed");
        if (w.pid > 0) return;
        ::close(fds_[1]);
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || ::chdir(work.c_str()) != 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        char byte;
        while (::read(fds_[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::execve(argv[0], argv, envp);
        ::_exit(127);
    }

    int fds_[2] = {-1, -1};
};

// Takes the writer's status and what it wrote; waits for it unless told not to.
void reap(Writer& w, const Scratch& dir, std::size_t index, bool wait = true) {
    if (w.ended) return;
    pid_t r;
    do r = ::waitpid(w.pid, &w.status, wait ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r != w.pid) return;
    w.ended = true;
    w.log = support::read_file(dir.log(index));
}

void reap_all(std::vector<Writer>& writers, const Scratch& dir) {
    for (std::size_t i = 0; i < writers.size(); ++i) reap(writers[i], dir, i);
}

// Starts the writers at once and waits for them all.
void run_writers(std::vector<Writer>& writers, const Scratch& dir) {
    Gate gate;
    gate.fork_writers(writers, dir);
    gate.open();
    reap_all(writers, dir);
}

// The writers whose values the file must hold, and it lacks; the file is one whole save.
std::vector<const Writer*> lost_values(const kescfg::ParamValues& values,
                                       const std::vector<const Writer*>& kept) {
    std::vector<const Writer*> lost;
    for (const Writer* w : kept)
        if (values.get(w->key) != w->value) lost.push_back(w);
    return lost;
}

// ---- Many writers at once

struct RoundKind {
    const char* name;
    bool new_file;  // the round starts without KESTRA.CFG, else with the example
    bool same_key;  // every writer sets the same key, each to its own value
    bool kills;     // some writers are killed at random moments
};
// A round's seed chooses its kind, so that KES_SEED replays it and consecutive seeds take turns.
constexpr RoundKind kKinds[] = {
    {"distinct_keys", false, false, false}, {"distinct_keys_new_file", true, false, false},
    {"same_key", false, true, false},       {"same_key_new_file", true, true, false},
    {"kills", false, false, true},          {"kills_new_file", true, false, true},
};

struct WriterFigures {
    long writers = 0;
    long lost = 0;     // values of writers that exited 0, missing at the end of their round
    long kills = 0;    // writers ended by SIGKILL
    long late = 0;     // SIGKILLs that came after the writer had ended
    long orphans = 0;  // temporary files that killed saves left, before a later save removed them
};

class Round {
public:
    Round(std::uint64_t seed, const std::string& example, Clock::duration kill_window)
        : seed_(seed),
          rng_(seed),
          kind_(kKinds[seed % std::size(kKinds)]),
          example_(example),
          kill_window_(kill_window) {}

    // Plays the round and gives what went wrong, or an empty text.
    std::string play(WriterFigures& f) {
        if (!kind_.new_file) dir_.write_target(example_);
        Param same = kKeys[rng_() % kTextKeys];
        for (std::size_t i = 0; i < kWriters; ++i) {
            Param key = kind_.same_key ? same : kKeys[i];
            writers_.push_back(
                {key, value_for(key, std::to_string(seed_) + " W" + std::to_string(i), rng_)});
        }
        std::shuffle(writers_.begin(), writers_.end(), rng_);
        f.writers += static_cast<long>(writers_.size());

        // The writers to kill, the first of the shuffled ones, each at its moment after the
        // gate opens.
        std::vector<std::pair<Clock::duration, std::size_t>> kills;
        std::size_t victims = kind_.kills ? 1 + rng_() % (kWriters / 3) : 0;
        for (std::size_t i = 0; i < victims; ++i) {
            auto at = std::chrono::duration_cast<Clock::duration>(
                kill_window_ * std::uniform_real_distribution<double>(0, 1)(rng_));
            kills.emplace_back(at, i);
        }
        std::sort(kills.begin(), kills.end());

        Gate gate;
        gate.fork_writers(writers_, dir_);
        Clock::time_point start = Clock::now();
        gate.open();
        for (const auto& [at, i] : kills) {
            std::this_thread::sleep_until(start + at);
            ::kill(writers_[i].pid, SIGKILL);
        }
        reap_all(writers_, dir_);
        for (const auto& [at, i] : kills) ++(writers_[i].killed() ? f.kills : f.late);

        check(f);
        if (kind_.kills) sweep(f);
        if (problems_.empty()) return {};
        return "round of kind " + std::string(kind_.name) + ", KES_SEED=" + std::to_string(seed_) +
               " KES_TRIALS=1 plays it again:" + problems_;
    }

private:
    void problem(const std::string& text) { problems_ += "\n  " + text; }

    std::vector<const Writer*> saved() const {
        std::vector<const Writer*> done;
        for (const Writer& w : writers_)
            if (w.exited(0)) done.push_back(&w);
        return done;
    }

    // Every writer exited 0 or was killed; the file is one whole save that holds every value
    // whose writer exited 0 (in a round of one key: one of them); without kills, nothing is
    // beside it.
    void check(WriterFigures& f) {
        for (const Writer& w : writers_)
            if (!w.exited(0) && !(kind_.kills && w.killed())) problem("writer " + w.described());
        std::vector<const Writer*> done = saved();
        if (!fs::exists(dir_.target())) {
            if (!kind_.new_file || !done.empty()) problem("KESTRA.CFG is not there");
            return;
        }
        std::optional<kescfg::ParamValues> values = whole_save(support::read_file(dir_.target()));
        if (!values) {
            problem("KESTRA.CFG is not one whole save: " +
                    testing::PrintToString(support::read_file(dir_.target())));
            return;
        }
        if (kind_.same_key) {
            std::string_view final_value = values->get(writers_.front().key);
            bool of_one = std::any_of(done.begin(), done.end(),
                                      [&](const Writer* w) { return w->value == final_value; });
            if (!of_one) {
                ++f.lost;
                problem("the file holds " + testing::PrintToString(std::string(final_value)) +
                        ", the value of no writer that exited 0");
            }
        } else {
            std::vector<const Writer*> lost = lost_values(*values, done);
            f.lost += static_cast<long>(lost.size());
            if (!lost.empty()) {
                problem(std::to_string(lost.size()) + " of the " + std::to_string(done.size()) +
                        " values of writers that exited 0 are lost, the first " +
                        lost.front()->set());
            }
        }
        if (!kind_.kills && dir_.names() != std::vector<std::string>{kTarget})
            problem("the folder holds " + testing::PrintToString(dir_.names()));
    }

    // One more save after the kills removes what they left beside the file.
    void sweep(WriterFigures& f) {
        for (const std::string& name : dir_.names()) f.orphans += name != kTarget;
        std::vector<Writer> last = {{Param::kDiag, "ON"}};
        run_writers(last, dir_);
        if (!last[0].exited(0)) problem("the save after the kills: " + last[0].described());
        if (dir_.names() != std::vector<std::string>{kTarget})
            problem("after the save that followed the kills, the folder holds " +
                    testing::PrintToString(dir_.names()));
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    const RoundKind& kind_;
    const std::string& example_;
    Clock::duration kill_window_;
    Scratch dir_;
    std::vector<Writer> writers_;
    std::string problems_;
};

// How long a lone --set takes, from the gate to its end: the median of a few.
Clock::duration lone_set_time(const std::string& example) {
    std::vector<Clock::duration> took;
    for (int i = 0; i < 5; ++i) {
        Scratch dir;
        dir.write_target(example);
        std::vector<Writer> one = {{Param::kTitle1, "TIMED " + std::to_string(i)}};
        Clock::time_point start = Clock::now();
        run_writers(one, dir);
        took.push_back(Clock::now() - start);
        EXPECT_TRUE(one[0].exited(0)) << one[0].described();
    }
    std::sort(took.begin(), took.end());
    return took[took.size() / 2];
}

// How long all the writers of a round take, from the gate to the end of the last, when none is
// killed: the median of a few.
Clock::duration round_time(const std::string& example) {
    std::vector<Clock::duration> took;
    for (int i = 0; i < 3; ++i) {
        Scratch dir;
        dir.write_target(example);
        std::vector<Writer> all;
        std::mt19937_64 rng(static_cast<std::uint64_t>(i));
        for (std::size_t k = 0; k < kWriters; ++k)
            all.push_back({kKeys[k], value_for(kKeys[k], "TIMED " + std::to_string(k), rng)});
        Clock::time_point start = Clock::now();
        run_writers(all, dir);
        took.push_back(Clock::now() - start);
        for (const Writer& w : all) EXPECT_TRUE(w.exited(0)) << w.described();
    }
    std::sort(took.begin(), took.end());
    return took[took.size() / 2];
}

TEST(ConcurrentWriters, KeepEveryValueThatAWriterReportedSaved) {
    Campaign c("concurrent_writers", 18);
    const std::string example = example_config();
    ASSERT_TRUE(whole_save(example)) << "the example is not as a save writes it";
    // Kills come at random moments of the time that a round without kills takes, so that most
    // of them find their writer still at work, waiting for the lock or saving.
    Clock::duration kill_window = round_time(example);
    WriterFigures f;
    for (long i = 0; i < c.trials(); ++i) {
        std::uint64_t seed = c.seed() + static_cast<std::uint64_t>(i);
        std::string failure = Round(seed, example, kill_window).play(f);
        if (!failure.empty() && ++c.failures <= 5) ADD_FAILURE() << failure;
    }
    c.extra =
        " writers=" + std::to_string(f.writers) + " lost=" + std::to_string(f.lost) +
        " kills=" + std::to_string(f.kills) + " late_kills=" + std::to_string(f.late) +
        " orphans=" + std::to_string(f.orphans) + " kill_window_us=" +
        std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(kill_window).count());
    EXPECT_EQ(f.lost, 0);
    EXPECT_EQ(c.failures, 0);
}

// ---- The editor saving while scripts write

constexpr std::size_t kBatch = kWriters / 3;  // the scripts of each batch, each its own keys
constexpr int kRepeatMs = 100;                // how long a space bar is given to end SAVE

struct EditorFigures {
    long saves = 0;    // SAVEs that came to the overwrite question
    long notes = 0;    // of them, those that showed the note of a changed file
    long scripts = 0;  // --sets run
    long busy = 0;     // --sets that gave up with status 3 while another changed the file
    long checked = 0;  // --sets that ended after the editor's save, with their values checked
    long lost = 0;
    long spaces_again = 0;  // space bars pressed again while the menu was not back
};

// One run of the editor: KESTRA.CFG loaded and changed by a batch of scripts or not; SAVE, a
// second batch writing as the space bar overwrites; a third batch after the save; then SAVE
// again, which tells of their change, declined.
class EditorTrial {
public:
    EditorTrial(std::uint64_t seed, const std::string& example, Clock::duration pause_most)
        : seed_(seed), rng_(seed), changed_(seed % 2 == 0) {
        dir_.write_target(example);
        std::vector<Param> keys(std::begin(kKeys), std::end(kKeys));
        std::shuffle(keys.begin(), keys.end(), rng_);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string tag = std::to_string(seed) + " S" + std::to_string(i);
            batches_[i / kBatch].push_back({keys[i], value_for(keys[i], tag, rng_)});
        }
        pause_ = std::chrono::duration_cast<Clock::duration>(
            pause_most * std::uniform_real_distribution<double>(0, 1)(rng_));
    }

    std::string play(EditorFigures& f) {
        e2e::PtyOptions o;
        o.argv = {KESCFG_PATH};
        o.cwd = dir_.work().string();
        e2e::PtySession s(o);
        std::vector<Writer>& before = batches_[0];
        std::vector<Writer>& during = batches_[1];
        std::vector<Writer>& after = batches_[2];
        if (!s.wait_until([&] { return at_menu(s) && s.row_text(0) == seen::kExamplePrint; },
                          kWaitMs))
            return failure("never showed the Equipment Menu with the example loaded", s);
        if (changed_) run_writers(before, dir_);
        if (!ask_to_overwrite(s, changed_, f)) return failure("", s);

        // The second batch starts as the space bar overwrites; those still running once the
        // menu is back ended after the save.
        Gate gate;
        gate.fork_writers(during, dir_);
        gate.open();
        std::this_thread::sleep_for(pause_);
        if (!overwrite(s, f)) problem("never came back to the menu after SAVE");
        for (std::size_t i = 0; i < during.size(); ++i) {
            reap(during[i], dir_, i, false);
            if (!during[i].ended) ends_after_save_.push_back(&during[i]);
        }
        reap_all(during, dir_);
        run_writers(after, dir_);
        for (Writer& w : after) ends_after_save_.push_back(&w);

        // The file changed since the editor saved it; any key but the space bar keeps it.
        if (ask_to_overwrite(s, true, f)) {
            s.send("n");
            if (!s.wait_until([&] { return at_menu(s); }, kWaitMs))
                problem("never came back to the menu after declining to overwrite");
        }
        check(f);
        if (problems_.empty()) return {};
        return failure("", s);
    }

private:
    static bool at_menu(const e2e::PtySession& s) {
        using namespace seen::zero_based;
        return s.row_text(kTitleRow) == seen::kEquipmentMenu &&
               s.row_text(kPromptRow) == seen::kMenuPrompt && !s.cursor_visible();
    }

    // SAVE under the offered name, up to the overwrite question, with the note of a changed
    // file above it or not.
    bool ask_to_overwrite(e2e::PtySession& s, bool changed, EditorFigures& f) {
        using namespace seen::zero_based;
        s.send(std::string(e2e::xterm_f(8)) + "\r");
        if (!s.wait_until([&] { return s.row_text(kPromptRow) == seen::kOverwrite; }, kWaitMs)) {
            problem("never asked whether to overwrite");
            return false;
        }
        ++f.saves;
        std::string note = s.row_text(kWarningRow);
        if (note == kChangedNote) ++f.notes;
        if (note != (changed ? kChangedNote : "")) {
            problem("row 23 holds " + testing::PrintToString(note) + " at the overwrite question " +
                    (changed ? "of a changed file" : "of an unchanged one"));
        }
        return true;
    }

    // The space bar at the question, and again while the menu is not back: a file that changed
    // while the question was up is asked about again, and a space at the menu is dropped.
    bool overwrite(e2e::PtySession& s, EditorFigures& f) {
        Clock::time_point end = Clock::now() + std::chrono::milliseconds(kWaitMs);
        s.send(" ");
        while (!s.wait_until([&] { return at_menu(s); }, kRepeatMs)) {
            if (Clock::now() > end) return false;
            s.send(" ");
            ++f.spaces_again;
        }
        return true;
    }

    void problem(const std::string& text) { problems_ += "\n  " + text; }
    std::string failure(const std::string& text, const e2e::PtySession& s) {
        if (!text.empty()) problem(text);
        return std::string(changed_ ? "changed" : "unchanged") +
               " file, KES_SEED=" + std::to_string(seed_) +
               " KES_TRIALS=1 runs it again:" + problems_ + e2e::dump(s);
    }

    // Every script saved or found the file busy; the file is one whole save that holds the
    // values of the scripts that ended after the editor's save, and nothing is beside it.
    void check(EditorFigures& f) {
        std::vector<const Writer*> kept;
        for (const std::vector<Writer>& batch : batches_) {
            for (const Writer& w : batch) {
                if (!w.ended) continue;  // the first batch of an unchanged file did not run
                ++f.scripts;
                if (w.exited(3) && w.log == kBusy)
                    ++f.busy;
                else if (!w.exited(0))
                    problem("script " + w.described());
            }
        }
        for (const Writer* w : ends_after_save_)
            if (w->exited(0)) kept.push_back(w);
        f.checked += static_cast<long>(kept.size());
        std::optional<kescfg::ParamValues> values = whole_save(support::read_file(dir_.target()));
        if (!values) {
            problem("KESTRA.CFG is not one whole save");
        } else if (std::vector<const Writer*> lost = lost_values(*values, kept); !lost.empty()) {
            f.lost += static_cast<long>(lost.size());
            problem(std::to_string(lost.size()) + " of the " + std::to_string(kept.size()) +
                    " values saved after the editor's save are lost, the first " +
                    lost.front()->set());
        }
        if (dir_.names() != std::vector<std::string>{kTarget})
            problem("the folder holds " + testing::PrintToString(dir_.names()));
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    bool changed_;           // scripts change the file between the load and the SAVE
    Clock::duration pause_;  // from the start of the second batch to the space bar
    Scratch dir_;
    std::array<std::vector<Writer>, 3> batches_;  // before, during and after the save
    std::vector<const Writer*> ends_after_save_;
    std::string problems_;
};

TEST(ConcurrentEditorSave, TellsOfAChangeAndKeepsLaterSaves) {
    Campaign c("concurrent_editor_save", 8);
    const std::string example = example_config();
    // The space bar comes up to a lone --set's time after the second batch starts.
    Clock::duration pause_most = lone_set_time(example);
    EditorFigures f;
    for (long i = 0; i < c.trials(); ++i) {
        std::uint64_t seed = c.seed() + static_cast<std::uint64_t>(i);
        std::string failure = EditorTrial(seed, example, pause_most).play(f);
        if (!failure.empty() && ++c.failures <= 5) ADD_FAILURE() << failure;
    }
    c.extra = " saves=" + std::to_string(f.saves) + " notes=" + std::to_string(f.notes) +
              " scripts=" + std::to_string(f.scripts) + " busy=" + std::to_string(f.busy) +
              " checked=" + std::to_string(f.checked) + " lost=" + std::to_string(f.lost) +
              " spaces_again=" + std::to_string(f.spaces_again);
    EXPECT_EQ(f.lost, 0);
    EXPECT_EQ(c.failures, 0);
}

}  // namespace
}  // namespace reliability
