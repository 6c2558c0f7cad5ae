// Saves killed at random moments, before, during and after the save: whatever the moment, the
// configuration file holds its old bytes or the new ones, whole, and what a killed save left
// beside it goes with the next save that ends. A file of two links is written in place: there
// the new bytes may also stand before the rest of the old ones, which the byte 26 that ends
// the new text keeps from being read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kescfg/config/config_text.h"
#include "kescfg/config/param_table.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/text_mode.h"
#include "platform/video.h"
#include "tests/reliability/campaign.h"
#include "tests/support/scripted.h"
#include "tests/support/work_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::Files;

constexpr char kTarget[] = "KESTRA.CFG";
constexpr char kLink[] = "LINK.CFG";  // the second name of the file written in place
constexpr int kTimedSaves = 15;
// The kill comes at a random point of up to this many times an uninterrupted fork and save.
constexpr double kLatest = 1.5;

// The text of a save of random values, as the editor writes it: each parameter empty or a
// printable text of up to its longest length.
std::string random_config(std::mt19937_64& rng) {
    kescfg::ParamValues values;
    for (std::size_t i = 0; i < kescfg::kParamCount; ++i) {
        if (rng() % 4 == 0) continue;
        std::string value(1 + rng() % kescfg::param_table[i].longest, ' ');
        for (char& c : value) c = static_cast<char>(' ' + rng() % 95);
        values.at(i).assign(value);
    }
    std::array<char, kescfg::kConfigTextMost> text;
    return std::string(text.data(), kescfg::write_config_text(values, text));
}

// The values that a file of these bytes loads as, one text per parameter.
std::vector<std::string> loaded_values(std::string_view bytes) {
    std::array<char, kescfg::kConfigTextLimit> text;
    platform::TextModeReader reader(text);
    reader.feed(bytes);
    kescfg::ParamValues values;
    kescfg::read_config_text(reader.text(), values);
    std::vector<std::string> found;
    for (std::size_t i = 0; i < kescfg::kParamCount; ++i) found.emplace_back(values.get(i));
    return found;
}

// Saves the text in a child process, as kescfg saves it; the child's exit code is 0 when the
// save was done.
pid_t start_save(Files& files, const std::string& text) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(files.replace_text(kTarget, text).stage == Files::Outcome::kDone ? 0 : 1);
    return pid;
}

// The names in the folder besides the target and its link: temporary files of saves.
std::vector<std::string> temp_files(const platform::WorkDir& dir) {
    std::vector<std::string> names = dir.names();
    std::erase(names, kTarget);
    std::erase(names, kLink);
    return names;
}

bool made_by(const std::string& name, pid_t pid) {
    return name.starts_with("." + std::string(kTarget) + "." + std::to_string(pid) + "-");
}

void run_campaign(const std::string& campaign, bool in_place) {
    reliability::Campaign c(campaign, 1000);
    platform::WorkDir dir;
    dir.write(kTarget, "");
    if (in_place) {
        ASSERT_EQ(::link(kTarget, kLink), 0);
    }
    platform::Video video;
    platform::ScriptedKeyboard keyboard;
    platform::Dos dos{video, keyboard};
    Files files{dos};

    // How long an uninterrupted save takes, from the fork to the end of the child.
    std::mt19937_64 timing_rng(c.seed() ^ 0x5a5a5a5a);
    std::vector<Clock::duration> took;
    for (int i = 0; i < kTimedSaves; ++i) {
        std::string text = random_config(timing_rng);
        Clock::time_point start = Clock::now();
        pid_t pid = start_save(files, text);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        took.push_back(Clock::now() - start);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        ASSERT_EQ(dir.read(kTarget), platform::to_file_bytes(text));
    }
    std::sort(took.begin(), took.end());
    Clock::duration save = took[took.size() / 2];

    long old_kept = 0, orphaned = 0, tail_left = 0, replaced = 0, finished = 0;
    for (long trial = 0; trial < c.trials() && c.failures < 10; ++trial) {
        std::uint64_t seed = c.seed() + static_cast<std::uint64_t>(trial);
        std::mt19937_64 rng(seed);
        std::string old_bytes = platform::to_file_bytes(random_config(rng));
        std::string text;
        do text = random_config(rng);
        while (platform::to_file_bytes(text) == old_bytes);
        std::string new_bytes = platform::to_file_bytes(text);
        auto delay = std::chrono::duration_cast<Clock::duration>(
            save * std::uniform_real_distribution<double>(0, kLatest)(rng));
        dir.write(kTarget, old_bytes);

        Clock::time_point start = Clock::now();
        pid_t pid = start_save(files, text);
        ASSERT_GT(pid, 0);
        while (Clock::now() - start < delay) {
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        std::string bytes = dir.read(kTarget);
        std::vector<std::string> temps = temp_files(dir);
        bool own_temp = std::any_of(temps.begin(), temps.end(),
                                    [&](const std::string& name) { return made_by(name, pid); });
        bool done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // Written in place and killed before the file was cut to its new length.
        bool tail = in_place && old_bytes.size() > new_bytes.size() &&
                    bytes == new_bytes + old_bytes.substr(new_bytes.size());
        std::string failure;
        if (!done && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            failure = "the save failed, status " + std::to_string(status);
        else if (in_place && dir.read(kLink) != bytes)
            failure = "the file's other name shows other bytes";
        else if (in_place && !temps.empty())
            failure = "a save in place left " + temps.front() + " beside the file";
        else if (tail && loaded_values(bytes) != loaded_values(new_bytes))
            failure = "the new bytes and the rest of the old ones load as other values";
        else if (tail && done)
            failure = "the save ended but the file holds the rest of the old bytes";
        else if (bytes != old_bytes && bytes != new_bytes && !tail)
            failure = "the file holds " + std::to_string(bytes.size()) + " bytes, neither the " +
                      std::to_string(old_bytes.size()) + " old nor the " +
                      std::to_string(new_bytes.size()) + " new ones";
        else if (bytes == new_bytes && own_temp)
            failure = "the temporary file stayed beside the new file";
        else if (done && bytes != new_bytes)
            failure = "the save ended but the file holds the old bytes";
        else if (done && !temps.empty())
            failure = "a save ended, yet " + temps.front() + " stayed beside the file";
        if (!failure.empty()) {
            ++c.failures;
            ADD_FAILURE() << failure << " (trial " << trial << ", KES_SEED=" << seed
                          << " KES_TRIALS=1 draws it again)";
            continue;
        }
        if (tail)
            ++tail_left;
        else if (bytes == new_bytes)
            ++replaced;
        else if (own_temp)
            ++orphaned;
        else
            ++old_kept;
        if (done) ++finished;
    }

    // A save of the test's own removes every file that killed saves left.
    std::size_t left = temp_files(dir).size();
    std::string text = random_config(timing_rng);
    Files::Outcome outcome = files.replace_text(kTarget, text);
    std::vector<std::string> names = dir.names();
    std::vector<std::string> kept{kTarget};
    if (in_place) kept = {kTarget, kLink};
    bool swept = outcome.stage == Files::Outcome::kDone &&
                 dir.read(kTarget) == platform::to_file_bytes(text) && names == kept;
    if (!swept) ++c.failures;
    EXPECT_TRUE(swept) << "stage " << outcome.stage << ", the folder holds "
                       << testing::PrintToString(names);

    c.extra = " old=" + std::to_string(old_kept) + " orphans=" + std::to_string(orphaned) +
              " tail=" + std::to_string(tail_left) + " new=" + std::to_string(replaced) +
              " finished=" + std::to_string(finished) + " left=" + std::to_string(left) +
              " save_us=" +
              std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(save).count());
}

TEST(InterruptedSave, FileHoldsTheOldOrTheNewBytesWhole) {
    run_campaign("interrupted_save", false);
}

TEST(InterruptedSave, FileWrittenInPlaceLoadsAsOldOrNewValues) {
    run_campaign("interrupted_save_in_place", true);
}

}  // namespace
