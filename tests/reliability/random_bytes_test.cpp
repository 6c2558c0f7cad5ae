// Random byte strings typed into the real kescfg on a pseudo-terminal: broken and overlong escape
// sequences, invalid UTF-8, 8-bit and control bytes, text and F-keys. Whatever arrives, the
// program keeps running, writes only text and its own control sequences, and leaves the
// terminal as it found it.
#include <gtest/gtest.h>
#include <termios.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "tests/reliability/campaign.h"
#include "tests/support/pty_session.h"
#include "tests/support/seen_texts.h"
#include "tests/support/work_dir.h"

namespace {

using reliability::example_config;
using seen::kMenuTitles;

using e2e::dump;
using e2e::kXtermFKeys;
using e2e::PtySession;
using e2e::xterm_f;

constexpr int kChunksPerTrial = 4;
constexpr int kWaitMs = 20000;  // generous: a loaded machine makes a trial slower, never failing

using seen::kMenuPrompt;
using seen::kQuitPrompt;
// The printer and graphics lists, whose number line (asked on row 24 or 23) ignores the F-keys.
using seen::kNumberPrompt;
using seen::zero_based::kPromptRow;
using seen::zero_based::kTitleRow;

class Bytes {
public:
    explicit Bytes(std::uint64_t seed) : rng_(seed) {}

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // A chunk of some 60 to 120 bytes, piece after piece.
    std::string chunk() {
        std::string out;
        std::size_t size = static_cast<std::size_t>(pick(60, 120));
        while (out.size() < size) out += piece();
        for (char& b : out) {
            if (!allowed(static_cast<unsigned char>(b))) b = '.';
        }
        return out;
    }

private:
    // Ctrl-C ends the program and Ctrl-Z suspends it, both covered elsewhere. '/' and '\' are
    // never typed, so that no name given to LOAD or SAVE (or PRINT's directory) reaches outside
    // the scratch folder; nor 'o', which the keypad's ESC O o types as '/'.
    static bool allowed(unsigned char b) {
        return b != 0x03 && b != 0x1a && b != '/' && b != '\\' && b != 'o';
    }

    std::string piece() {
        static constexpr const char* kOverlong[] = {
            "\xc0\x80",         "\xc1\xbf",         "\xe0\x80\x80", "\xe0\x9f\xbf",
            "\xf0\x80\x80\x80", "\xf0\x8f\xbf\xbf", "\xed\xa0\x80"};
        std::string s;
        switch (pick(0, 16)) {
            case 0:  // CSI with random parameters and no final byte
                s = "\x1b[";
                for (int n = pick(0, 6); n > 0; --n) s += static_cast<char>(pick(0x30, 0x3f));
                break;
            case 1:
                s = "\x1bO";
                break;
            case 2:  // ESC and random bytes
                s = "\x1b";
                for (int n = pick(1, 3); n > 0; --n) s += static_cast<char>(pick(0, 255));
                break;
            case 3:  // an overlong CSI, with a final byte
                s = "\x1b[";
                for (int n = pick(20, 300); n > 0; --n)
                    s += pick(0, 3) == 0 ? ';' : static_cast<char>(pick('0', '9'));
                s += static_cast<char>(pick(0x40, 0x7e));
                break;
            case 4:  // lone continuation bytes
                for (int n = pick(1, 3); n > 0; --n) s += static_cast<char>(pick(0x80, 0xbf));
                break;
            case 5: {  // a sequence cut short
                int lead = pick(0xc2, 0xf4);
                int length = lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
                s += static_cast<char>(lead);
                for (int n = pick(0, length - 2); n > 0; --n)
                    s += static_cast<char>(pick(0x80, 0xbf));
                break;
            }
            case 6:  // overlong forms and a surrogate
                s = kOverlong[pick(0, std::size(kOverlong) - 1)];
                break;
            case 7:  // bytes that start no UTF-8 character
                s += static_cast<char>(pick(0xf8, 0xff));
                break;
            case 8:
                for (int n = pick(1, 4); n > 0; --n) s += static_cast<char>(pick(0x80, 0xff));
                break;
            case 9:
                s = "\r";
                break;
            case 10:
                s = "\x7f";
                break;
            case 11:
            case 12:
            case 13:  // printable text with control characters in it
                for (int n = pick(1, 12); n > 0; --n)
                    s += static_cast<char>(pick(0, 3) == 0 ? pick(1, 31) : pick(0x20, 0x7e));
                break;
            default:
                s = pick(0, 2) == 0 ? xterm_f(10)
                                    : kXtermFKeys[pick(0, std::size(kXtermFKeys) - 1)];
                break;
        }
        return s;
    }

    std::mt19937_64 rng_;
};

// Why the program's output is not what it means to send, or an empty text. The program writes
// UTF-8 text (ASCII only without a UTF-8 locale) with no control characters but CR, LF, BS and
// BEL, and control sequences of its own only: CSI with digits, ';' and '?' and a final byte of
// H, J, m, C, D, h, l, s or r, and the cursor colour requests. The terminal backend sends no
// other escapes.
std::string output_fault(const std::string& out, bool utf8) {
    auto at = [&out](std::size_t i) {
        char where[160];
        std::string around;
        for (std::size_t j = i < 8 ? 0 : i - 8; j < out.size() && j < i + 8; ++j) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned char>(out[j]));
            around += hex;
        }
        std::snprintf(where, sizeof where, " at byte %zu of %zu (around: %s)", i, out.size(),
                      around.c_str());
        return std::string(where);
    };
    std::size_t i = 0;
    while (i < out.size()) {
        auto b = static_cast<unsigned char>(out[i]);
        if (b == 0x1b) {
            // The cursor colour: asked for, set, reset, or set back to an answered colour.
            std::string_view rest = std::string_view(out).substr(i);
            if (rest.starts_with("\x1b]112\a")) {
                i += 6;
                continue;
            }
            if (rest.starts_with("\x1b]12;")) {
                std::size_t end = rest.find("\x1b\\");
                std::string_view colour = rest.substr(5, end - 5);
                if (end == std::string_view::npos || colour.empty() ||
                    colour.find_first_not_of("?0123456789abcdefghijklmnopqrstuvwxyz"
                                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ:/#.") !=
                        std::string_view::npos) {
                    return "a cursor colour request the program does not send" + at(i);
                }
                i += end + 2;
                continue;
            }
            std::size_t j = i + 1;
            if (j >= out.size() || out[j] != '[') return "an escape that is no CSI" + at(i);
            ++j;
            while (j < out.size() &&
                   ((out[j] >= '0' && out[j] <= '9') || out[j] == ';' || out[j] == '?'))
                ++j;
            if (j >= out.size() || std::string_view("HJmCDhlsr").find(out[j]) == std::string::npos)
                return "a CSI the program does not send" + at(i);
            i = j + 1;
        } else if (b == '\r' || b == '\n' || b == '\b' || b == '\a') {
            ++i;
        } else if (b < 0x20 || b == 0x7f) {
            return "a raw control character" + at(i);
        } else if (b < 0x80) {
            ++i;
        } else {
            if (!utf8) return "a byte above ASCII without a UTF-8 locale" + at(i);
            int length = b >= 0xc2 && b <= 0xdf   ? 2
                         : b >= 0xe0 && b <= 0xef ? 3
                         : b >= 0xf0 && b <= 0xf4 ? 4
                                                  : 0;
            if (length == 0 || i + static_cast<std::size_t>(length) > out.size())
                return "invalid UTF-8" + at(i);
            char32_t cp = b & (0x7f >> length);
            for (int k = 1; k < length; ++k) {
                auto c = static_cast<unsigned char>(out[i + static_cast<std::size_t>(k)]);
                if ((c & 0xc0) != 0x80) return "invalid UTF-8" + at(i);
                cp = (cp << 6) | (c & 0x3f);
            }
            constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            if (cp < kSmallest[length] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff)
                return "invalid UTF-8" + at(i);
            if (cp < 0xa0) return "a C1 control character" + at(i);
            i += static_cast<std::size_t>(length);
        }
    }
    return {};
}

bool raw_mode(const termios& t) {
    return (t.c_lflag & (ICANON | ECHO)) == 0;
}

struct TrialFigures {
    long bytes = 0;
    long quits = 0;  // runs that a random F1 and Enter ended
    std::set<std::string, std::less<>> titles;
};

// One run of kescfg: a few chunks of random bytes, then QUIT. Gives why it failed, or an empty
// text.
std::string run_trial(std::uint64_t seed, bool utf8, const std::string& config,
                      TrialFigures& figures) {
    platform::WorkDir dir;
    dir.write("KESTRA.CFG", config);
    e2e::PtyOptions o;
    o.argv = {KESCFG_PATH};
    o.cwd = dir.path().string();
    o.env = {"TERM=xterm-256color", utf8 ? "LANG=C.UTF-8" : "LANG=C"};
    PtySession s(o);
    auto title = [&s] { return s.row_text(kTitleRow); };
    // Input sent before raw mode is set would be echoed by the terminal itself.
    if (!s.wait_until(
            [&] { return s.row_text(kPromptRow) == kMenuPrompt && raw_mode(s.settings()); },
            kWaitMs))
        return "no first menu" + dump(s);

    Bytes bytes(seed);
    bool ended = false;
    for (int n = 0; n < kChunksPerTrial && !ended; ++n) {
        std::string chunk = bytes.chunk();
        s.send(chunk);
        figures.bytes += static_cast<long>(chunk.size());
        s.settle();
        figures.titles.insert(title());
        // A random F1 and Enter may have ended it; then it leaves raw mode as it goes.
        ended = !s.running() || !raw_mode(s.settings());
    }
    const bool ended_by_chunk = ended;
    // QUIT is on the Equipment Menu and the File Menu: NEXT leads there.
    for (int round = 0; round < 16 && !ended; ++round) {
        std::string prompt = s.row_text(kPromptRow);
        bool first_menu = title() == kMenuTitles[0] || title() == kMenuTitles[1];
        if (prompt == kQuitPrompt)
            s.send("\r");
        else if (first_menu && prompt == kMenuPrompt)
            s.send(std::string(xterm_f(1)) + "\r");
        else if (s.row_text(kPromptRow - 1).starts_with(kNumberPrompt) ||
                 prompt.starts_with(kNumberPrompt))  // takes no F-key: rub out, choose 1
            s.send(std::string(30, '\x7f') + "1\r");
        else
            s.send(xterm_f(10));
        s.settle();
        figures.titles.insert(title());
        ended = !s.running() || !raw_mode(s.settings());
    }
    std::optional<e2e::ExitStatus> st = s.wait_exit(kWaitMs);
    if (!st) return "still running after QUIT" + dump(s);
    if (!st->exited) return "ended by signal " + std::to_string(st->signal);
    if (st->code != 0) return "exit code " + std::to_string(st->code);
    if (ended_by_chunk) ++figures.quits;
    if (!e2e::same_settings(s.settings(), s.initial_settings()))
        return "the terminal settings differ from those of the start";
    return output_fault(s.output(), utf8);
}

TEST(RandomBytes, SurvivesWritesOwnSequencesRestoresTerminal) {
    reliability::Campaign c("random_bytes", 8);
    const std::string config = example_config();
    ASSERT_FALSE(config.empty()) << EXAMPLE_CONFIG;
    TrialFigures figures;
    for (long t = 0; t < c.trials(); ++t) {
        const std::uint64_t seed = c.seed() + static_cast<std::uint64_t>(t);
        bool utf8 = seed % 4 != 3;  // now and then on a terminal without UTF-8
        std::string failure = run_trial(seed, utf8, config, figures);
        if (!failure.empty()) {
            ++c.failures;
            ADD_FAILURE() << failure << " (trial seed " << seed << ", replay with KES_SEED=" << seed
                          << " KES_TRIALS=1)";
        }
    }
    std::size_t menus = 0;
    for (std::string_view t : kMenuTitles) menus += figures.titles.count(t);
    c.extra = " bytes=" + std::to_string(figures.bytes) +
              " random_quits=" + std::to_string(figures.quits) + " menus=" + std::to_string(menus);
}

}  // namespace
