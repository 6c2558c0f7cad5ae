// Prints the time of loading a configuration file of 4 KiB, 1 MiB and 1 GiB the way load_config
// reads it, of loading a file of 1 GiB of CR bytes and then a line, and of saving a full
// configuration the way save_config writes it, each beside the 4 KiB load. Figures only; nothing
// here passes or fails.
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kescfg/config/config_text.h"
#include "kescfg/config/param_table.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/text_mode.h"
#include "platform/video.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLoadRuns = 2001;  // of each file, taken in turns so that all see the same machine
constexpr int kSaveRuns = 201;   // each one waits for the disk
constexpr int kCrRuns = 11;      // each one reads the whole file of CR bytes
constexpr std::size_t kKiB = 1024;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
// The line after the CR bytes, and the value a load must give.
constexpr std::string_view kCrLine = "PRINT=C:\\X\\PD04.DRV\r\n";
constexpr std::string_view kCrPrint = "C:\\X\\PD04.DRV";

// Loading and saving wait for no key; should anything wait, it ends as at Ctrl-Break instead of
// hanging.
struct NoKeys : platform::Keyboard {
    int read_code() override { return platform::kBreakCode; }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timed_us(const std::function<bool()>& work, bool& ok) {
    Clock::time_point t0 = Clock::now();
    ok = work() && ok;
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Every value at its longest, so that the file written is the largest there can be.
void fill(kescfg::ParamValues& values) {
    for (std::size_t i = 0; i < kescfg::kParamCount; ++i) {
        std::string value;
        for (std::size_t k = 0; k < kescfg::param_table[i].longest; ++k)
            value += static_cast<char>('A' + (i + k) % 26);
        values.at(i).assign(value);
    }
}

// The lines of a configuration as a file holds them, then filler lines up to size bytes, or
// up to the end of the lines and then a hole up to size bytes when sparse. No Ctrl-Z, so that
// loading reads as much as it may.
bool make_file(const std::string& path, std::string_view lines, std::size_t size, bool sparse) {
    std::string bytes = platform::to_file_bytes(lines);
    if (!sparse) {
        std::string filler = platform::to_file_bytes("REM A LINE THAT HOLDS NO KEY\n");
        while (bytes.size() < size) bytes += filler;
        bytes.resize(size);
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    return ::close(fd) == 0 && ok;
}

// Writes a file of size CR bytes and then the line, on disk: CR bytes cannot be a hole.
bool make_cr_file(const std::string& path, std::uint64_t size, std::string_view line) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string piece(kKiB * kKiB, '\r');
    bool ok = true;
    for (std::uint64_t left = size; left > 0 && ok;) {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
        ok = ::write(fd, piece.data(), n) == static_cast<ssize_t>(n);
        left -= n;
    }
    ok = ok && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    return ::close(fd) == 0 && ok;
}

// 1 GiB of CR bytes when the folder has room for it and 1 GiB more, else a quarter of the room.
std::uint64_t cr_file_size(const std::string& dir) {
    struct statvfs fs;
    if (::statvfs(dir.c_str(), &fs) != 0) return 0;
    std::uint64_t room = std::uint64_t{fs.f_bavail} * fs.f_frsize;
    return room >= 2 * kGiB ? kGiB : room / 4;
}

}  // namespace

int main() {
    std::string dir_template = (fs::temp_directory_path() / "config_bench.XXXXXX").string();
    if (::mkdtemp(dir_template.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::path dir = dir_template;

    platform::Video video;
    NoKeys keyboard;
    platform::Dos dos{video, keyboard};
    platform::Files files{dos};

    kescfg::ParamValues full;
    fill(full);
    std::array<char, kescfg::kConfigTextMost> written;
    std::size_t written_size = kescfg::write_config_text(full, written);
    // The lines without their closing Ctrl-Z.
    std::string_view lines(written.data(), written_size - 1);

    struct Load {
        const char* label;
        std::size_t size;
        bool sparse;
        std::string path;
        std::vector<double> us;
    };
    std::vector<Load> loads = {
        {"load 4 KiB", 4 * kKiB, false, {}, {}},
        {"load 1 MiB", 1024 * kKiB, false, {}, {}},
        {"load 1 GiB (sparse after the lines)", 1024 * 1024 * kKiB, true, {}, {}},
    };
    bool ok = true;
    for (Load& load : loads) {
        load.path = (dir / ("L" + std::to_string(load.size) + ".CFG")).string();
        ok = make_file(load.path, lines, load.size, load.sparse) && ok;
    }

    kescfg::ParamValues values;
    for (int run = 0; run < kLoadRuns && ok; ++run) {
        for (Load& load : loads) {
            load.us.push_back(timed_us(
                [&] {
                    std::array<char, kescfg::kConfigTextLimit> text;
                    std::optional<std::size_t> size = files.read_text(load.path, text);
                    if (!size) return false;
                    kescfg::read_config_text({text.data(), *size}, values);
                    return true;
                },
                ok));
            // Every file begins with the whole configuration, so each load must give it back.
            if (run == 0) {
                for (std::size_t i = 0; i < kescfg::kParamCount; ++i)
                    ok = values.get(i) == full.get(i) && ok;
            }
        }
    }

    std::vector<double> save_us;
    std::string save_path = (dir / "SAVE.CFG").string();
    for (int run = 0; run < kSaveRuns && ok; ++run) {
        save_us.push_back(timed_us(
            [&] {
                std::array<char, kescfg::kConfigTextMost> text;
                std::size_t size = kescfg::write_config_text(full, text);
                return files.replace_text(save_path, {text.data(), size}).stage ==
                       platform::Files::Outcome::kDone;
            },
            ok));
    }
    std::string cr_path = (dir / "CR.CFG").string();
    std::uint64_t cr_size = cr_file_size(dir);
    ok = ok && cr_size > 0 && make_cr_file(cr_path, cr_size, kCrLine);
    std::vector<double> cr_us;
    for (int run = 0; run < kCrRuns && ok; ++run) {
        cr_us.push_back(timed_us(
            [&] {
                std::array<char, kescfg::kConfigTextLimit> text;
                std::optional<std::size_t> size = files.read_text(cr_path, text);
                if (!size) return false;
                kescfg::read_config_text({text.data(), *size}, values);
                return values.get(kescfg::Param::kPrint) == kCrPrint;
            },
            ok));
    }

    std::error_code ignored;
    fs::remove_all(dir, ignored);
    if (!ok) {
        std::printf("a load or save failed; no figures\n");
        return 1;
    }

    std::printf(
        "Median wall time of a load (Files::read_text + read_config_text) and of a save "
        "(write_config_text + Files::replace_text, flushed to disk), files in %s\n\n",
        dir.parent_path().c_str());
    double base = median(loads[0].us);
    std::printf("%-40s %12s %10s\n", "", "us", "x 4 KiB");
    for (const Load& load : loads) {
        double m = median(load.us);
        std::printf("%-40s %12.2f %10.2f   (%d runs)\n", load.label, m, m / base, kLoadRuns);
    }
    if (cr_size != kGiB)
        std::printf("Not room for 1 GiB of CR bytes in %s: the file holds fewer.\n",
                    dir.parent_path().c_str());
    double cr = median(cr_us);
    std::string cr_label = "load " + std::to_string(cr_size >> 20) + " MiB of CR, then a line";
    std::printf("%-40s %12.2f %10.2f   (%d runs, %.2f ns a byte)\n", cr_label.c_str(), cr,
                cr / base, kCrRuns, cr * 1000 / static_cast<double>(cr_size));
    double save = median(save_us);
    std::string label = "save full configuration (" + std::to_string(written_size) + " chars)";
    std::printf("%-40s %12.2f %10.2f   (%d runs)\n", label.c_str(), save, save / base, kSaveRuns);
    return 0;
}
