// scripts/try-kescfg as a newcomer runs it, in a copy of the source tree: the first run builds
// and starts kescfg on the example, whose printer driver is found on the stand-in drive C; what
// is saved there is what the next run shows; KES_FRESH=1 starts again from the example; a drive
// C that the user mapped is left as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/pty_session.h"
#include "tests/support/seen_texts.h"
#include "tests/support/temp_folder.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kBuildMs = 600000;  // the first run builds kescfg
constexpr int kWaitMs = 20000;
constexpr int kPromptRow = 3;  // 0-based: PROMPT= is the fourth value of the Equipment Menu
using seen::kExamplePrompt;

// The source tree without its build folders, as a fresh clone has it.
class SourceCopy {
public:
    SourceCopy() {
        for (const fs::directory_entry& entry : fs::directory_iterator(SOURCE_DIR)) {
            std::string name = entry.path().filename().string();
            if (name == "build" || name == ".git") continue;
            fs::copy(entry.path(), root() / name,
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
    }
    const fs::path& root() const { return folder_.path(); }

private:
    support::TempFolder folder_{"try-kescfg"};
};

class TryKescfg : public ::testing::Test {
protected:
    // Starts the run command and waits for the Equipment Menu.
    PtySession& start(std::vector<std::string> extra_env = {}, int wait_ms = kWaitMs) {
        PtyOptions o;
        o.argv = {(tree_.root() / "scripts/try-kescfg").string()};
        o.env = {"TERM=xterm-256color", "LANG=C.UTF-8", "HOME=" + tree_.root().string(),
                 std::string("PATH=") + std::getenv("PATH")};
        o.env.insert(o.env.end(), extra_env.begin(), extra_env.end());
        session_ = std::make_unique<PtySession>(o);
        PtySession& s = *session_;
        EXPECT_TRUE(s.wait_until(
            [&] { return s.row_text(seen::zero_based::kBannerRow) == seen::kBanner; }, wait_ms))
            << dump(s);
        return s;
    }

    // PRINT with the offered directory and printer 4: what row 24 shows once the choice is made.
    std::string choose_printer_four(PtySession& s) {
        s.send(xterm_f(3));
        EXPECT_TRUE(s.wait_for_text(seen::kPrinterPathPrompt, kWaitMs)) << dump(s);
        s.send("\r");
        EXPECT_TRUE(s.wait_for_text(seen::kPrinterNumberPrompt, kWaitMs)) << dump(s);
        s.send("4\r");
        EXPECT_TRUE(s.wait_until(
            [&] {
                std::string row = s.row_text(seen::zero_based::kPromptRow);
                return row == seen::kMenuPrompt || row == seen::kDriverMissing;
            },
            kWaitMs))
            << dump(s);
        std::string row24 = s.row_text(seen::zero_based::kPromptRow);
        if (row24 == seen::kDriverMissing) {
            s.send("\r");
            EXPECT_TRUE(s.wait_for_text(seen::kMenuPrompt, kWaitMs)) << dump(s);
        }
        EXPECT_EQ(s.row_text(0), seen::kExamplePrint);
        return row24;
    }

    void quit(PtySession& s) {
        s.send(xterm_f(1));
        EXPECT_TRUE(s.wait_for_text(seen::kQuitPrompt, kWaitMs)) << dump(s);
        s.send("\r");
        std::optional<ExitStatus> end = s.wait_exit(kWaitMs);
        ASSERT_TRUE(end.has_value()) << dump(s);
        EXPECT_EQ(end->code, 0);
    }

    SourceCopy tree_;
    std::unique_ptr<PtySession> session_;
};

TEST_F(TryKescfg, FindsExampleDriverKeepsSavesFreshIfAsked) {
    PtySession& s = start({}, kBuildMs);
    EXPECT_EQ(s.row_text(kPromptRow), kExamplePrompt);
    EXPECT_EQ(choose_printer_four(s), seen::kMenuPrompt) << "no warning";

    // F9 PROMPT: Esc clears the offered value; then SAVE under the offered name, replacing it.
    s.send(xterm_f(9));
    ASSERT_TRUE(s.wait_for_text(seen::kPromptEntry, kWaitMs)) << dump(s);
    s.send("\x1b");
    s.settle();  // an Esc with a letter close behind it would be Alt and the letter
    s.send("swap disks\r");
    ASSERT_TRUE(
        s.wait_until([&] { return s.row_text(kPromptRow) == "PROMPT=SWAP DISKS"; }, kWaitMs))
        << dump(s);
    s.send(xterm_f(8));
    ASSERT_TRUE(s.wait_for_text("KESTRA", kWaitMs)) << dump(s);
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(seen::kOverwrite, kWaitMs)) << dump(s);
    s.send(" ");
    ASSERT_TRUE(s.wait_for_text(seen::kMenuPrompt, kWaitMs)) << dump(s);
    quit(s);

    PtySession& again = start();
    EXPECT_EQ(again.row_text(kPromptRow), "PROMPT=SWAP DISKS") << dump(again);
    quit(again);

    PtySession& fresh = start({"KES_FRESH=1"});
    EXPECT_EQ(fresh.row_text(kPromptRow), kExamplePrompt) << dump(fresh);
    quit(fresh);

    // C mapped by the user, in the variable or in the drive file, to a folder without the
    // driver: the stand-in is not used, and the driver is missing.
    const fs::path elsewhere = tree_.root() / "elsewhere";
    fs::create_directory(elsewhere);
    PtySession& by_variable = start({"KESTRA_DRIVES=c=" + elsewhere.string()});
    EXPECT_EQ(choose_printer_four(by_variable), seen::kDriverMissing);
    quit(by_variable);

    fs::create_directories(tree_.root() / ".config/kestra");
    std::ofstream(tree_.root() / ".config/kestra/drives")
        << "# mine\n C: " << elsewhere.string() << "\n";
    PtySession& by_file = start();
    EXPECT_EQ(choose_printer_four(by_file), seen::kDriverMissing);
    quit(by_file);
}

}  // namespace
}  // namespace e2e
