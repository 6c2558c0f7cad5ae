// Hostile configuration files through the editor's own automatic load (auto_load_config on the real
// Files): huge, endless, repeated and random files must load with every value within its buffer
// and as the reader's rules give it, reading no more of the file than its text needs: about two
// buffers' worth once the text fills the buffer, and a file of CR bytes once to its end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/control_codes.h"
#include "kescfg/config/config_text.h"
#include "kescfg/cycle.h"
#include "kescfg/files/config_files.h"
#include "platform/files.h"
#include "platform/text_mode.h"
#include "tests/reliability/campaign.h"
#include "tests/support/rig.h"

namespace kescfg {
namespace {

using Values = std::array<std::string, kParamCount>;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
// What a load may read of a file whose text fills the buffer with few CR bytes on the way.
constexpr std::uint64_t kTextFills = 2 * kConfigTextLimit;
// A pretended file that never ends stops here all the same, so that a reader without a limit
// fails the test instead of hanging it.
constexpr std::uint64_t kGiveUp = 2 * kGiB;
constexpr std::uint64_t kEndless = ~std::uint64_t{0};

// The file calls of a load, counting the bytes read. When pretending, reads give a made-up
// content in place of the file's bytes on disk: a head, then one byte repeated, then a tail that
// ends at a size.
struct SourceCalls : platform::FileCalls {
    bool pretend = false;
    std::string head;
    char fill = 0;
    std::string tail;
    std::uint64_t size = 0;

    std::uint64_t bytes = 0;  // read since the last open
    std::uint64_t offset = 0;

    platform::FileHandle open(const char* path, platform::OpenFor how) override {
        bytes = offset = 0;
        return FileCalls::open(path, how);
    }
    std::ptrdiff_t read(platform::FileHandle fd, void* buf, std::size_t n) override {
        std::ptrdiff_t got =
            pretend ? make_up(static_cast<char*>(buf), n) : FileCalls::read(fd, buf, n);
        if (got > 0) bytes += static_cast<std::uint64_t>(got);
        return got;
    }
    std::ptrdiff_t make_up(char* buf, std::size_t n) {
        std::uint64_t end = std::min(size, kGiveUp);
        std::uint64_t tail_at = size - tail.size();
        std::size_t k = 0;
        for (; k < n && offset < end; ++k, ++offset) {
            buf[k] = offset < head.size() ? head[offset]
                     : offset < tail_at   ? fill
                                          : tail[offset - tail_at];
        }
        return static_cast<std::ptrdiff_t>(k);
    }
};

// Writes a new file of that name. The old one is removed first: ext4 flushes a file emptied and
// written again to disk when it is closed, which would make the campaigns wait for the disk.
void write_file(const std::string& name, std::string_view bytes) {
    ::unlink(name.c_str());
    std::ofstream(name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

long max_rss_kib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The editor after start-up, with the calls of its files counted.
struct Loader {
    Rig rig;
    SourceCalls calls;

    Loader() {
        start_up(rig.ed, {});
        rig.ed.files.use_calls(calls);
    }
    // Makes the automatic load of KESTRA.CFG, as the first menu of a run does, and tells what is
    // wrong with it, or nothing: the file must load, from at most read_most bytes, giving the
    // values expected, none longer than its buffer holds.
    std::optional<std::string> load_fault(std::uint64_t read_most, const Values& expected) {
        rig.ed.params.at(0).assign("BEFORE");  // a load that changed nothing shows
        if (rig.visit(auto_load_config, {}) != FileResult{FileKind::kMain})
            return "the file did not load";
        if (calls.bytes > read_most)
            return std::to_string(calls.bytes) + " bytes read, at most " +
                   std::to_string(read_most) + " allowed";
        for (std::size_t i = 0; i < kParamCount; ++i) {
            std::string_view got = rig.ed.params.get(i);
            if (got.size() > param_table[i].longest)
                return std::string(param_table[i].key) + " longer than its buffer";
            if (got != expected[i])
                return std::string(param_table[i].key) + testing::PrintToString(got) +
                       ", expected " + testing::PrintToString(expected[i]);
        }
        return std::nullopt;
    }
};

// The values given, by parameter; all others empty.
Values only(std::vector<std::pair<Param, std::string>> set) {
    Values v;
    for (auto& [p, text] : set) v[static_cast<std::size_t>(p)] = std::move(text);
    return v;
}

TEST(HostileFiles, HugeAndEndlessFilesLoadFromBoundedReads) {
    struct Case {
        const char* name;
        // Prepares KESTRA.CFG in the work directory, and the source when it pretends.
        std::function<void(SourceCalls&)> make;
        std::uint64_t read_most;
        Values values;
    };
    auto sparse = [](std::string head, std::uint64_t size) {
        return [head, size](SourceCalls&) {
            int fd = ::open("KESTRA.CFG", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
            ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0) << std::strerror(errno);
            ::close(fd);
        };
    };
    auto on_disk = [](std::string bytes) {
        return [bytes](SourceCalls&) { write_file("KESTRA.CFG", bytes); };
    };
    auto pretended = [](std::string head, char fill, std::uint64_t size, std::string tail = "") {
        return [head, fill, size, tail](SourceCalls& s) {
            write_file("KESTRA.CFG", "");
            s.pretend = true;
            s.head = head;
            s.fill = fill;
            s.tail = tail;
            s.size = size;
        };
    };
    const std::string crs(3 * kMiB, '\r');
    const std::string lines_around_crs = "PRINT=X\r\n" + crs + "GRAPH=Y\r\n";
    // CR bytes count for nothing: a file of them is read to its end, and lines after them count.
    // A regular file always ends, so there is no endless one of them.
    const Case cases[] = {
        {"nul_sparse_1g", sparse("", kGiB), kTextFills, {}},
        {"line_then_nul_sparse_1g", sparse("PRINT=X\r\n", kGiB), kTextFills,
         only({{Param::kPrint, "X"}})},
        {"cr_disk_3m", on_disk(crs), crs.size(), {}},
        {"lines_around_cr_disk_3m", on_disk(lines_around_crs), lines_around_crs.size(),
         only({{Param::kPrint, "X"}, {Param::kGraph, "Y"}})},
        {"lines_around_cr_pretend_1g", pretended("MOUSE=5,5\r\n", '\r', kGiB, "PRINT=X\r\n"), kGiB,
         only({{Param::kMouse, "5,5"}, {Param::kPrint, "X"}})},
        {"lf_endless", pretended("", '\n', kEndless), kTextFills, {}},
        {"a_endless", pretended("", 'A', kEndless), kTextFills, {}},
        {"print_then_a_endless", pretended("PRINT=", 'A', kEndless), kTextFills,
         only({{Param::kPrint, std::string(79, 'A')}})},
    };
    reliability::Campaign c("hostile_files", std::size(cases));
    long rss_before = max_rss_kib();
    for (long t = 0; t < c.trials(); ++t) {
        const Case& k = cases[static_cast<std::size_t>(t) % std::size(cases)];
        WorkDir dir;
        Loader e;
        k.make(e.calls);
        long rss = max_rss_kib();
        auto start = std::chrono::steady_clock::now();
        std::optional<std::string> fault = e.load_fault(k.read_most, k.values);
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (t < static_cast<long>(std::size(cases))) {
            // bytes read, microseconds, growth of the peak memory
            c.extra += " " + std::string(k.name) + "=" + std::to_string(e.calls.bytes) + "B/" +
                       std::to_string(std::lround(took.count())) + "us/+" +
                       std::to_string(max_rss_kib() - rss) + "KiB";
        }
        if (fault) {
            ++c.failures;
            ADD_FAILURE() << k.name << ": " << *fault;
        }
    }
    c.extra += " max_rss_kib=" + std::to_string(rss_before) + "->" + std::to_string(max_rss_kib());
}

// Lines that look like the key's line but do not count: a blank before the key, a letter in
// small, no "=", a blank before the "=".
std::string decoys(std::string_view key) {
    std::string name(key.substr(0, key.size() - 1));
    std::string mixed(key);
    mixed[0] = static_cast<char>(mixed[0] - 'A' + 'a');
    return " " + std::string(key) + "D\r\n" + mixed + "D\r\n" + name + "\r\n" + name + " =D\r\n";
}

// A value longer than parameter i holds, with a blank at each end and an "=" inside.
std::string overlong_value(std::size_t i) {
    std::string v = " W" + std::to_string(i) + "=";
    v.resize(param_table[i].longest + 3, 'v');
    return v + " ";
}

// Lines that begin with no key, of n characters of text in all, each ended by CR LF.
std::string filler(std::size_t n) {
    std::string bytes;
    while (n > 0) {
        std::size_t line = std::min<std::size_t>(n, 60);
        bytes += std::string(line - 1, 'x') + "\r\n";
        n -= line;
    }
    return bytes;
}

std::size_t text_chars(std::string_view bytes) {
    return bytes.size() - static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
}

TEST(HostileFiles, RepeatedKeysGiveTheFirstLineThatCounts) {
    struct Case {
        const char* what;
        std::string bytes;
        Values values;
        std::size_t text_before;  // characters of text that must come before the values' lines
    };
    std::vector<Case> cases;
    {
        // Decoys of every key, then every key with a value past its limit in reverse order, then
        // every key again and again for a MiB.
        Case k{"decoys, overlong values, then a MiB of later lines", "", {}, 0};
        for (const ParamInfo& p : param_table) k.bytes += decoys(p.key);
        for (std::size_t i = kParamCount; i-- > 0;) {
            k.bytes += std::string(param_table[i].key) + overlong_value(i) + "\r\n";
            k.values[i] = overlong_value(i).substr(0, param_table[i].longest);
        }
        k.text_before = text_chars(k.bytes);
        while (k.bytes.size() < kMiB) {
            for (const ParamInfo& p : param_table) k.bytes += std::string(p.key) + "LATER\r\n";
        }
        cases.push_back(std::move(k));
    }
    {
        Case k{"round after round of every key, LF line ends", "", {}, 0};
        for (int round = 0; k.bytes.size() < 64 * 1024; ++round) {
            for (const ParamInfo& p : param_table)
                k.bytes += std::string(p.key) + " R" + std::to_string(round) + "=x \n";
            if (round == 0) k.text_before = text_chars(k.bytes);
        }
        k.values.fill(" R0=x ");
        cases.push_back(std::move(k));
    }
    {
        Case k{"nothing but decoys, for a MiB", "", {}, 0};
        while (k.bytes.size() < kMiB) {
            for (const ParamInfo& p : param_table) k.bytes += decoys(p.key);
        }
        cases.push_back(std::move(k));
    }
    const std::string every_key = [] {
        std::string lines;
        for (const ParamInfo& p : param_table) lines += std::string(p.key) + "LATE\r\n";
        return lines;
    }();
    // "PRINT=IN" and its LF: nine characters that end exactly at the limit, or begin past it.
    cases.push_back({"a line that ends at the 4096th character",
                     filler(kConfigTextLimit - 9) + "PRINT=IN\r\n" + every_key,
                     only({{Param::kPrint, "IN"}}), kConfigTextLimit});
    cases.push_back({"every key after the 4096th character",
                     filler(kConfigTextLimit) + "PRINT=IN\r\n" + every_key,
                     {},
                     0});

    reliability::Campaign c("repeated_keys", static_cast<long>(cases.size()));
    WorkDir dir;
    Loader e;
    for (long t = 0; t < c.trials(); ++t) {
        const Case& k = cases[static_cast<std::size_t>(t) % cases.size()];
        // The file must mean what the case says: the lines that give values within the text.
        ASSERT_LE(k.text_before, kConfigTextLimit) << k.what;
        write_file("KESTRA.CFG", k.bytes);
        if (std::optional<std::string> fault = e.load_fault(kTextFills, k.values)) {
            ++c.failures;
            ADD_FAILURE() << k.what << ": " << *fault;
        }
    }
}

// The values that the reader's rules give for a file's bytes: CR bytes dropped wherever they
// stand, the text ended by a Ctrl-Z or at kConfigTextLimit characters, and searched up to a NUL;
// for each key the first line that begins with it gives the rest of that line, cut to the longest
// value.
Values rule_values(std::string_view bytes) {
    std::string text;
    for (char b : bytes) {
        if (b == '\r') continue;
        if (b == ascii::kCtrlZ || text.size() == kConfigTextLimit) break;
        text += b;
    }
    text.resize(std::min(text.size(), text.find('\0')));
    Values v;
    for (std::size_t i = 0; i < kParamCount; ++i) {
        std::string_view key = param_table[i].key;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = std::min(text.find('\n', start), text.size());
            std::string_view line = std::string_view(text).substr(start, end - start);
            if (line.starts_with(key)) {
                v[i] = line.substr(key.size(), param_table[i].longest);
                break;
            }
            start = end + 1;
        }
    }
    return v;
}

// Random bytes biased toward what configuration files are made of.
std::string random_file(std::mt19937_64& rng) {
    auto below = [&](std::uint64_t n) { return n == 0 ? 0 : rng() % n; };
    auto key = [&] { return std::string(param_table[below(kParamCount)].key); };
    static constexpr std::string_view kValueChars = "ABCXYZ0123456789 ,.:\\=-";
    struct Piece {
        double weight;
        std::function<std::string()> make;
    };
    // Keys as they stand, then spoilt: a blank before, a small letter, a blank before the "=" or
    // no "=" at all count for nothing, while a CR inside still counts, as text mode drops it.
    const Piece pieces[] = {
        {30, key},
        {1.5, [&] { return key().insert(0, " "); }},
        {1.5,
         [&] {
             std::string k = key();
             k[0] = static_cast<char>(k[0] - 'A' + 'a');
             return k;
         }},
        {1.5, [&] { return key().insert(1, "\r"); }},
        {1.5,
         [&] {
             std::string k = key();
             return below(2) ? k.insert(k.size() - 1, " ") : k.substr(0, k.size() - 1);
         }},
        {6, [] { return "="; }},
        {6, [] { return "\r"; }},
        {14, [] { return "\n"; }},
        {8, [] { return "\r\n"; }},
        {0.15, [] { return std::string(1, ascii::kCtrlZ); }},
        {0.15, [] { return std::string(1, '\0'); }},
        {5, [] { return " "; }},
        {6, [&] { return std::string(1, static_cast<char>(below(256))); }},
        {20,
         [&] {
             std::string run;
             for (std::uint64_t k = below(161); k > 0; --k)
                 run += kValueChars[below(kValueChars.size())];
             return run;
         }},
        {0.5, [&] { return std::string(1 + below(5000), '\r'); }},
    };
    std::vector<double> weights;
    for (const Piece& p : pieces) weights.push_back(p.weight);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());

    std::size_t count = below(10) == 0 ? 400 + below(2600) : below(400);
    std::string bytes;
    for (std::size_t n = 0; n < count; ++n) bytes += pieces[pick(rng)].make();
    // Now and then a run of CR bytes hundreds of times as long as the text a load keeps.
    if (below(200) == 0) bytes.insert(below(bytes.size() + 1), kMiB + below(8192), '\r');
    return bytes;
}

TEST(HostileFiles, RandomFilesLoadByTheRulesAndSaveBackTheSame) {
    reliability::Campaign c("random_files", 5000);
    WorkDir dir;
    Loader e;
    long rss_before = max_rss_kib();
    long over_limit = 0, with_ctrl_z = 0, values_set = 0;
    std::size_t largest = 0;
    for (long t = 0; t < c.trials(); ++t) {
        std::uint64_t seed = c.seed() + static_cast<std::uint64_t>(t);
        std::mt19937_64 rng(seed);
        std::string bytes = random_file(rng);
        Values values = rule_values(bytes);

        write_file("KESTRA.CFG", bytes);
        std::optional<std::string> fault = e.load_fault(bytes.size(), values);
        if (!fault) {
            std::array<char, kConfigTextMost> text;
            std::string saved =
                platform::to_file_bytes({text.data(), write_config_text(e.rig.ed.params, text)});
            write_file("KESTRA.CFG", saved);
            fault = e.load_fault(saved.size(), values);
            if (fault) *fault = "saved and loaded again: " + *fault;
        }
        if (fault) {
            ++c.failures;
            ADD_FAILURE() << "seed " << seed << ": " << *fault;
            if (c.failures == 10) break;
        }
        largest = std::max(largest, bytes.size());
        over_limit += text_chars(bytes) > kConfigTextLimit;
        with_ctrl_z += bytes.find(ascii::kCtrlZ) != std::string::npos;
        for (const std::string& v : values) values_set += !v.empty();
    }
    c.extra += " largest_file=" + std::to_string(largest) +
               " over_4096_chars=" + std::to_string(over_limit) +
               " with_ctrl_z=" + std::to_string(with_ctrl_z) +
               " values_set=" + std::to_string(values_set) +
               " max_rss_kib=" + std::to_string(rss_before) + "->" + std::to_string(max_rss_kib());
}

}  // namespace
}  // namespace kescfg
