#include "kescfg/files/config_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kescfg/cycle.h"
#include "tests/support/failing_calls.h"
#include "tests/support/other_writer.h"
#include "tests/support/read_file.h"
#include "tests/support/rig.h"
#include "tests/support/seen_texts.h"

namespace kescfg {
namespace {

constexpr std::string_view kPrompt =
    "Enter directory path (if required) and config file (no CFG extension)";
const std::string kMainFile = "PRINT=C:\\DRV\\PD04.DRV\r\nGRAPH=EGA\r\nMOUSE=5,5\r\n\x1a";

using platform::FailingCalls;

// What LOAD and SAVE give: the kind of configuration handled, or no key.
const FileResult kMainKind = FileKind::kMain;
const FileResult kOtherKind = FileKind::kOther;
const FileResult kNoKey = FunctionKey::kNone;

class ConfigFiles : public ::testing::Test {
protected:
    void SetUp() override {
        start_up(rig.ed, {});
        rig.ed.files.use_calls(calls);
    }
    // Runs LOAD or SAVE as its menu key does, after the first visit of the run.
    std::optional<FileResult> action(FileAction f, const Keys& script) {
        rig.ed.menu_pass = 2;
        std::optional<FileResult> result = rig.visit(f, script);
        exit_code = rig.exit_code;
        if (result) {
            EXPECT_EQ(rig.keyboard.remaining(), 0u) << "keys left after the action";
        }
        return result;
    }
    // Blanks row 23, as the menu does when it takes its next function key.
    void clear_warning_row() { rig.ed.screen.print_at(seen::kWarningRow, 1, "", "", true); }
    // Runs the editor from the start, in the work directory.
    void start(std::vector<std::string_view> args, const Keys& script) {
        rig.ed.menu_pass = 0;
        rig.ed.name_given = false;
        rig.ed.config_name.clear();
        exit_code = rig.run(script, [&] {
            start_up(rig.ed, args);
            menu_cycle(rig.ed);
        });
    }

    WorkDir dir;
    Rig rig;
    FailingCalls calls;
    std::optional<int> exit_code;
};

TEST_F(ConfigFiles, AutomaticLoad) {
    struct Case {
        std::vector<std::string_view> args;
        std::string file;  // written with kMainFile, when not empty
        std::string row24;
        std::string row1;
        std::string title;
    };
    const std::string long_name(76, 'N');
    const Case cases[] = {
        {{}, "KESTRA.CFG", seen::kMenuPrompt, "PRINT=C:\\DRV\\PD04.DRV", seen::kEquipmentMenu},
        {{}, "kestra.cfg", seen::kMenuPrompt, "PRINT=C:\\DRV\\PD04.DRV", seen::kEquipmentMenu},
        {{"sub\\Kestra"},
         "sub/KESTRA.CFG",
         seen::kMenuPrompt,
         "PRINT=C:\\DRV\\PD04.DRV",
         seen::kEquipmentMenu},
        {{"other"}, "OTHER.CFG", seen::kMenuPrompt, "", seen::kFileMenu},
        {{}, "", "KESTRA.CFG  FILE NOT FOUND, PRESS ENTER", "", ""},
        {{"other"}, "", "other.CFG  FILE NOT FOUND, PRESS ENTER", "", ""},
        {{long_name}, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + (c.args.empty() ? "" : std::string(c.args[0])));
        WorkDir here;
        std::filesystem::create_directory("sub");
        if (!c.file.empty()) here.write(c.file, kMainFile);
        start(c.args, {});
        if (c.args.size() == 1 && c.args[0] == long_name) {
            // No room for the extension: reported as a file that does not open, name shown.
            EXPECT_EQ(rig.text(24) + rig.text(25), long_name + ".CFG  FILE NOT FOUND, PRESS ENTER");
            continue;
        }
        EXPECT_EQ(rig.text(24), c.row24);
        EXPECT_EQ(rig.text(1), c.row1);
        EXPECT_EQ(rig.text(20), c.title);
        EXPECT_EQ(rig.ed.current_name.view(), c.args.empty() ? "KESTRA" : c.args[0]);
    }
    // After the message one whole key press, then the menu with the values as they were.
    start({}, fkey(3));
    EXPECT_EQ(rig.text(20), seen::kEquipmentMenu);
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
}

// A name given with the file's whole name, in any letter case, means the name.
TEST_F(ConfigFiles, AutomaticLoadOfANameGivenWithItsExtension) {
    struct Case {
        std::string_view arg;
        std::string file;  // written with kMainFile, when not empty
        std::string row24;
        std::string title;
        std::string current;  // current_name afterwards
    };
    const Case cases[] = {
        {"KESTRA.CFG", "KESTRA.CFG", seen::kMenuPrompt, seen::kEquipmentMenu, "KESTRA"},
        {"kestra.cfg", "KESTRA.CFG", seen::kMenuPrompt, seen::kEquipmentMenu, "kestra"},
        {"sub/Other.Cfg", "sub/OTHER.CFG", seen::kMenuPrompt, seen::kFileMenu, "sub/Other"},
        {".cfg", ".CFG", seen::kMenuPrompt, seen::kFileMenu, ""},
        {"Kestra.Cfg", "", "Kestra.CFG  FILE NOT FOUND, PRESS ENTER", "", "Kestra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        WorkDir here;
        std::filesystem::create_directory("sub");
        if (!c.file.empty()) here.write(c.file, kMainFile);
        rig.ed.params[Param::kGraph].clear();
        start({c.arg}, {});
        EXPECT_EQ(rig.text(24), c.row24);
        EXPECT_EQ(rig.text(20), c.title);
        EXPECT_EQ(rig.ed.current_name.view(), c.current);
        EXPECT_EQ(rig.ed.params.get(Param::kGraph), c.file.empty() ? "" : "EGA");
    }
}

TEST_F(ConfigFiles, LoadAsksForTheNameUntilAFileOpens) {
    dir.write("KESTRA.CFG", "");
    std::filesystem::create_directory("lib");
    dir.write("lib/kestra.cfg", kMainFile);

    rig.ed.current_name.assign("KESTRA");
    action(load_config, {});
    EXPECT_EQ(rig.text(24), kPrompt);
    EXPECT_EQ(rig.text(25), "KESTRA");  // the current name, ready to edit
    EXPECT_EQ(rig.cursor_col(), 7);

    // A missing file: the message, one whole key press (F3 does not reach the input), and the
    // prompt again with the name that failed.
    action(load_config, esc() + keys("nothere") + enter() + fkey(3));
    EXPECT_EQ(rig.text(24), kPrompt);
    EXPECT_EQ(rig.text(25), "NOTHERE");
    EXPECT_EQ(rig.ed.current_name.view(), "NOTHERE");
    action(load_config, esc() + keys("nothere") + enter());
    EXPECT_EQ(rig.text(24), "FILE NOT FOUND, PRESS ENTER");

    // A function key at the prompt is handed back; nothing changes.
    rig.ed.params[Param::kPrint].assign("KEPT");
    EXPECT_EQ(action(load_config, esc() + keys("lib\\kestra") + fkey(10)),
              FileResult{FunctionKey::kF10});
    EXPECT_EQ(rig.ed.params.get(Param::kPrint), "KEPT");
    EXPECT_EQ(rig.ed.current_name.view(), "NOTHERE");

    // The main configuration: values replaced, rows 1 to 6 printed again.
    rig.ed.screen.print_at(3, 1, "OLD ROW THREE", "", false);
    EXPECT_EQ(action(load_config, esc() + keys("lib\\kestra") + enter()), kMainKind);
    EXPECT_EQ(rig.ed.current_name.view(), "LIB\\KESTRA");
    EXPECT_EQ(rig.text(1), "PRINT=C:\\DRV\\PD04.DRV");
    EXPECT_EQ(rig.text(2), "GRAPH=EGA");
    EXPECT_EQ(rig.text(3), "PLOTC=");
    EXPECT_EQ(rig.text(6), "MOUSE=5,5");

    // Any other name gives 70, and every value comes from the file, empty ones included.
    dir.write("MYKESTRA.CFG", "PANX=4\r\n\x1a");
    EXPECT_EQ(action(load_config, esc() + keys("mykestra") + enter()), kMainKind);
    dir.write("OTHER.CFG", "PANX=5\r\n\x1a");
    EXPECT_EQ(action(load_config, esc() + keys("other") + enter()), kOtherKind);
    EXPECT_EQ(rig.ed.params.get(Param::kPanx), "5");
    EXPECT_EQ(rig.ed.params.get(Param::kPrint), "");
}

// A name typed with ".CFG" means the name, at LOAD and at SAVE: the file read is the one of the
// name even when one with the extension twice is there, and SAVE writes no second file.
TEST_F(ConfigFiles, LoadAndSaveOfANameTypedWithItsExtension) {
    struct Case {
        Keys typed;  // at the prompt, which offers KESTRA
        std::string current;
        std::string file;
        FileResult kind;
    };
    const Case cases[] = {
        {esc() + keys("kestra.cfg"), "KESTRA", "KESTRA.CFG", kMainKind},
        {keys(".cfg"), "KESTRA", "KESTRA.CFG", kMainKind},
        {esc() + keys("other.Cfg"), "OTHER", "OTHER.CFG", kOtherKind},
        {esc() + keys(".CFG"), "", ".CFG", kOtherKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        {
            WorkDir here;
            here.write(c.file, kMainFile);
            here.write(c.file + ".CFG", "GRAPH=WRONG FILE\r\n\x1a");
            rig.ed.current_name.assign("KESTRA");
            EXPECT_EQ(action(load_config, c.typed + enter()), c.kind);
            EXPECT_EQ(rig.ed.current_name.view(), c.current);
            EXPECT_EQ(rig.ed.params.get(Param::kGraph), "EGA");
        }
        WorkDir here;
        rig.ed.current_name.assign("KESTRA");
        EXPECT_EQ(action(save_config, c.typed + enter()), c.kind);
        EXPECT_EQ(rig.ed.current_name.view(), c.current);
        EXPECT_EQ(here.names(), std::vector<std::string>{c.file});
        EXPECT_EQ(here.read(c.file), kMainFile);
    }
}

TEST_F(ConfigFiles, LoadAndSaveHandOverBetweenTheTwoMenus) {
    dir.write("KESTRA.CFG", kMainFile);
    dir.write("OTHER.CFG", "PANX=5\r\n\x1a");
    // Equipment Menu, LOAD OTHER: the File Menu at once; there LOAD KESTRA brings it back.
    start({}, fkey(6) + esc() + keys("other") + enter());
    EXPECT_EQ(rig.text(20), seen::kFileMenu);
    start({},
          fkey(6) + esc() + keys("other") + enter() + fkey(6) + esc() + keys("kestra") + enter());
    EXPECT_EQ(rig.text(20), seen::kEquipmentMenu);
    EXPECT_EQ(rig.text(1), "PRINT=C:\\DRV\\PD04.DRV");

    // LOAD of another file on the File Menu keeps it; SAVE of KESTRA there goes back.
    start({"other"}, fkey(6) + esc() + keys("other") + enter());
    EXPECT_EQ(rig.text(20), seen::kFileMenu);
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    start({"other"}, fkey(8) + esc() + keys("kestra") + enter() + keys(" "));
    EXPECT_EQ(rig.text(20), seen::kEquipmentMenu);
    EXPECT_EQ(dir.read("KESTRA.CFG"), "PANX=5\r\n\x1a");

    // SAVE of another name on the Equipment Menu: the File Menu follows.
    start({}, fkey(8) + esc() + keys("new") + enter());
    EXPECT_EQ(rig.text(20), seen::kFileMenu);
    EXPECT_EQ(dir.read("NEW.CFG"), "PANX=5\r\n\x1a");
}

TEST_F(ConfigFiles, SaveWritesEveryValueAndAsksBeforeReplacing) {
    // Right after a start without a file: KESTRA is offered, and the file is the byte 26.
    start({}, enter() + fkey(8));
    EXPECT_EQ(rig.text(25), "KESTRA");
    EXPECT_EQ(action(save_config, enter()), kMainKind);
    EXPECT_EQ(dir.read("KESTRA.CFG"), "\x1a");

    rig.ed.params[Param::kMouse].assign("5,5");
    rig.ed.params[Param::kPrint].assign("C:\\DRV\\PD04.DRV");
    rig.ed.params[Param::kGraph].assign("EGA");
    // Any key but the space bar, a function key included, leaves the file as it was.
    for (const Keys& answer : {keys("n"), enter(), fkey(3)}) {
        EXPECT_EQ(action(save_config, enter() + answer), kNoKey);
        EXPECT_EQ(rig.text(23), "SAVE ABORTED");
        EXPECT_EQ(dir.read("KESTRA.CFG"), "\x1a");
    }
    EXPECT_EQ(rig.ed.params.get(Param::kPrint), "C:\\DRV\\PD04.DRV");
    action(save_config, enter());
    EXPECT_EQ(rig.text(24), "FILE ALREADY EXISTS   -Press <SPACE> to overwrite else press any key");
    EXPECT_EQ(action(save_config, enter() + keys(" ")), kMainKind);
    EXPECT_EQ(dir.read("KESTRA.CFG"), kMainFile);

    // A function key at the name prompt writes nothing and keeps the current name.
    EXPECT_EQ(action(save_config, esc() + keys("x") + fkey(1)), FileResult{FunctionKey::kF1});
    EXPECT_EQ(rig.ed.current_name.view(), "KESTRA");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"KESTRA.CFG"});
}

TEST_F(ConfigFiles, SaveReplacesAFileThatDiffersOnlyInLetterCase) {
    dir.write("kestra.cfg", "OLD");
    rig.ed.params[Param::kDiag].assign("ON");
    EXPECT_EQ(action(save_config, esc() + keys("kestra") + enter() + keys(" ")), kMainKind);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"kestra.cfg"});
    EXPECT_EQ(dir.read("kestra.cfg"), "DIAG=ON\r\n\x1a");
}

// SAVE over a file that another program changed or made since the run loaded or saved it says
// so on row 23, above the overwrite question; over one that is as it was, nothing more is shown.
TEST_F(ConfigFiles, SaveTellsOfAFileChangedByAnotherProgram) {
    struct Case {
        const char* what;
        bool file_at_start;
        std::function<void()> change;
        bool told;
    };
    const Case cases[] = {
        {"no change", true, [] {}, false},
        {"a value set", true, [&] { dir.write("KESTRA.CFG", "PANX=1\r\n\x1a"); }, true},
        {"the same bytes written again as a new file", true,
         [&] {
             dir.write("NEW.TMP", kMainFile);
             std::filesystem::rename("NEW.TMP", "KESTRA.CFG");
         },
         true},
        {"a file made where there was none", false, [&] { dir.write("KESTRA.CFG", ""); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("KESTRA.CFG");
        if (c.file_at_start) dir.write("KESTRA.CFG", kMainFile);
        start({}, c.file_at_start ? Keys{} : enter());
        rig.ed.params = ParamValues{};
        rig.ed.params[Param::kPany].assign("2");
        c.change();
        std::string outside = dir.read("KESTRA.CFG");

        action(save_config, enter());
        EXPECT_EQ(rig.text(23), c.told ? seen::kChangedFile : "");
        EXPECT_EQ(rig.text(24), seen::kOverwrite);
        // Any other key than the space bar keeps the file.
        EXPECT_EQ(action(save_config, enter() + keys("n")), kNoKey);
        EXPECT_EQ(rig.text(23), "SAVE ABORTED");
        EXPECT_EQ(dir.read("KESTRA.CFG"), outside);

        clear_warning_row();
        EXPECT_EQ(action(save_config, enter() + keys(" ")), kMainKind);
        EXPECT_EQ(rig.text(23), "");
        EXPECT_EQ(dir.read("KESTRA.CFG"), "PANY=2\r\n\x1a");
        // What the run saved is what it knows of the file now.
        action(save_config, enter());
        EXPECT_EQ(rig.text(23), "");
    }
    // A file loaded, then another one saved: the first is still known as it was loaded.
    dir.write("KESTRA.CFG", kMainFile);
    start({}, {});
    action(save_config, esc() + keys("other") + enter());
    dir.write("KESTRA.CFG", "PANX=1\r\n\x1a");
    action(save_config, esc() + keys("kestra") + enter());
    EXPECT_EQ(rig.text(23), seen::kChangedFile);
}

// A file that another program changes while the overwrite question is up is asked about again,
// so that the space bar never replaces a file the user did not see.
TEST_F(ConfigFiles, SaveAsksAgainAboutFileChangedDuringQuestion) {
    // Changes the file as the existence test looks at it, that is after SAVE noted what the
    // file was and before the question.
    struct ChangingCalls : platform::FileCalls {
        int changes = 1;
        int stat(const char* path, platform::FileInfo* info) override {
            if (changes > 0 && std::string_view(path).ends_with("KESTRA.CFG")) {
                --changes;
                std::ofstream("KESTRA.CFG", std::ios::binary) << "PANX=3\r\n\x1a";
            }
            return platform::FileCalls::stat(path, info);
        }
    } changing;
    dir.write("KESTRA.CFG", kMainFile);
    start({}, {});
    rig.ed.files.use_calls(changing);
    rig.ed.params[Param::kPany].assign("2");
    action(save_config, enter() + keys(" "));
    EXPECT_EQ(rig.text(23), seen::kChangedFile);
    EXPECT_EQ(rig.text(24), seen::kOverwrite);
    EXPECT_EQ(dir.read("KESTRA.CFG"), "PANX=3\r\n\x1a");
    // The space bar answers the question as it stands now.
    EXPECT_EQ(action(save_config, enter() + keys(" ")), kMainKind);
    EXPECT_EQ(dir.read("KESTRA.CFG"),
              "PRINT=C:\\DRV\\PD04.DRV\r\nGRAPH=EGA\r\nPANY=2\r\nMOUSE=5,5\r\n\x1a");
}

// SAVE waits while another program changes the file; when that takes too long, it fails as a
// file that does not open, with the reason, and asks for the name again.
TEST_F(ConfigFiles, SaveWhileAnotherProgramChangesTheFile) {
    dir.write("KESTRA.CFG", kMainFile);
    start({}, {});
    rig.ed.files.set_lock_wait(50);
    rig.ed.params[Param::kPany].assign("2");
    support::OtherWriter other("KESTRA.CFG");
    action(save_config, enter() + keys(" "));
    EXPECT_EQ(rig.text(24), std::string("COULDN'T OPEN FILE, PRESS ENTER: ") + seen::kLockHeld);
    action(save_config, enter() + keys(" ") + enter());
    EXPECT_EQ(rig.text(24), kPrompt);
    EXPECT_EQ(rig.text(25), "KESTRA");
    EXPECT_EQ(dir.read("KESTRA.CFG"), kMainFile);
    other.release();
    EXPECT_EQ(action(save_config, enter() + keys(" ")), kMainKind);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"KESTRA.CFG"});
}

TEST_F(ConfigFiles, SaveThatCannotCreateAsksAgain) {
    action(save_config, esc() + keys("nodir\\x") + enter());
    EXPECT_EQ(rig.text(24), "COULDN'T OPEN FILE, PRESS ENTER: " + platform::error_text(ENOENT));
    action(save_config, esc() + keys("nodir\\x") + enter() + enter());
    EXPECT_EQ(rig.text(24), kPrompt);
    EXPECT_EQ(rig.text(25), "NODIR\\X");
    EXPECT_EQ(rig.ed.current_name.view(), "NODIR\\X");
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
}

TEST_F(ConfigFiles, FailedSaveKeepsOldFileLeavesNoTemporaryFile) {
    struct Case {
        FailingCalls::Op op;
        int error;
        std::string message;
    };
    const Case cases[] = {
        {FailingCalls::kOpen, EMFILE, "COULDN'T OPEN FILE, PRESS ENTER: "},
        {FailingCalls::kWrite, ENOSPC, "FILE ERROR, PRESS ENTER: "},
        {FailingCalls::kFsync, ENOSPC, "FILE ERROR, PRESS ENTER: "},
        {FailingCalls::kClose, ENOSPC, "FILE ERROR, PRESS ENTER: "},
        {FailingCalls::kRename, EXDEV, "FILE ERROR, PRESS ENTER: "},
    };
    rig.ed.params[Param::kPrint].assign("NEW VALUE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + platform::error_text(c.error));
        dir.write("KESTRA.CFG", kMainFile);
        calls.op = c.op;
        calls.error = c.error;
        calls.times = 1;
        action(save_config, esc() + keys("kestra") + enter() + keys(" "));
        EXPECT_EQ(rig.text(24), c.message + platform::error_text(c.error));
        EXPECT_EQ(dir.read("KESTRA.CFG"), kMainFile);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"KESTRA.CFG"});
        // After the key press: a failed write gives the result of a save, a failed create
        // asks for the name again.
        calls.times = 1;
        std::optional<FileResult> result =
            action(save_config, esc() + keys("kestra") + enter() + keys(" ") + enter());
        if (c.op == FailingCalls::kOpen)
            EXPECT_EQ(rig.text(24), kPrompt);
        else
            EXPECT_EQ(result, kMainKind);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"KESTRA.CFG"});
    }
}

// "SAVE ABORTED" stays on row 23 under the menu's prompt, through typed letters, until the
// menu takes its next function key; that key's action starts with the row blank.
TEST_F(ConfigFiles, SaveAbortedStaysUntilTheNextFunctionKey) {
    dir.write("KESTRA.CFG", kMainFile);
    start({}, enter() + fkey(8) + enter() + keys("n") + keys("xyz"));
    EXPECT_EQ(rig.text(23), "SAVE ABORTED");
    EXPECT_EQ(rig.text(24), seen::kMenuPrompt);
    for (int key : {6, 9}) {
        SCOPED_TRACE(key);
        start({}, enter() + fkey(8) + enter() + keys("n") + keys("xyz") + fkey(key));
        EXPECT_EQ(rig.text(23), "");
        EXPECT_NE(rig.text(24), seen::kMenuPrompt);  // the key's action runs
    }
    EXPECT_EQ(dir.read("KESTRA.CFG"), kMainFile);
}

// A file written in place (here one of two links) whose write fails: row 23 says whether its
// old content is back, naming the file when it is not.
TEST_F(ConfigFiles, FailedSaveInPlaceSaysWhetherOldContentIsBack) {
    struct Case {
        int times;
        std::string row23;
    };
    const Case cases[] = {
        {1, "THE OLD CONTENT OF THE FILE IS BACK"},
        {2, "THE OLD CONTENT COULD NOT BE PUT BACK: CHECK KESTRA.CFG"},
    };
    rig.ed.params[Param::kPrint].assign("NEW VALUE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row23);
        WorkDir here;
        here.write("KESTRA.CFG", kMainFile);
        std::filesystem::create_hard_link("KESTRA.CFG", "LINK.CFG");
        calls.op = FailingCalls::kWrite;
        calls.error = ENOSPC;
        calls.times = c.times;
        std::optional<FileResult> result =
            action(save_config, esc() + keys("kestra") + enter() + keys(" ") + enter());
        EXPECT_EQ(result, kMainKind);
        EXPECT_EQ(rig.text(23), c.row23);
        EXPECT_EQ(rig.text(24), "FILE ERROR, PRESS ENTER: " + platform::error_text(ENOSPC));
        EXPECT_EQ(rig.ed.note_on_warning_row, true);
        if (c.times == 1) {
            EXPECT_EQ(here.read("LINK.CFG"), kMainFile);
        }
    }
}

TEST_F(ConfigFiles, DeviceErrorsAreAnsweredRetryIgnoreOrAbort) {
    dir.write("KESTRA.CFG", kMainFile);
    rig.ed.params[Param::kPrint].assign("NEW");
    const Keys save = esc() + keys("kestra") + enter() + keys(" ");
    calls.error = EIO;

    // Retry: the write is made again and succeeds; row 23 is blank again.
    calls.op = FailingCalls::kWrite;
    calls.times = 1;
    action(save_config, save);
    EXPECT_EQ(rig.row(23).substr(0, 41), "DEVICE ERROR: ENTER Retry, Ignore, Abort ");
    calls.times = 1;
    EXPECT_EQ(action(save_config, save + keys("r")), kMainKind);
    EXPECT_EQ(rig.text(23), "");
    EXPECT_EQ(dir.read("KESTRA.CFG"), "PRINT=NEW\r\n\x1a");

    // Ignore: the write fails as an ordinary error, reported; the file is kept.
    dir.write("KESTRA.CFG", kMainFile);
    calls.times = 1;
    action(save_config, save + keys("i"));
    EXPECT_EQ(rig.text(24), "FILE ERROR, PRESS ENTER: " + platform::error_text(EIO));
    EXPECT_EQ(dir.read("KESTRA.CFG"), kMainFile);

    // Abort: the program ends with code 1, the file kept and no temporary file left.
    calls.times = 1;
    action(save_config, save + keys("A"));
    EXPECT_EQ(exit_code, 1);
    EXPECT_EQ(dir.read("KESTRA.CFG"), kMainFile);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"KESTRA.CFG"});

    // On load, Ignore makes the open fail like a missing file; Retry opens it.
    calls.op = FailingCalls::kOpen;
    calls.times = 1;
    action(load_config, esc() + keys("kestra") + enter() + keys("i"));
    EXPECT_EQ(rig.text(24), "FILE NOT FOUND, PRESS ENTER");
    calls.times = 1;
    EXPECT_EQ(action(load_config, esc() + keys("kestra") + enter() + keys("x")), kMainKind);
    EXPECT_EQ(rig.ed.params.get(Param::kGraph), "EGA");
}

// Names on a mapped drive are found below its folder, at the start, at LOAD and at SAVE; the
// names kept and the values written stay the DOS texts as typed.
TEST_F(ConfigFiles, LoadAndSaveThroughAMappedDrive) {
    std::filesystem::create_directories("drive-c/Kestra");
    std::filesystem::create_directories("floppy");
    dir.write("drive-c/Kestra/kestra.cfg", kMainFile);
    platform::DriveMap drives;
    drives.map('C', (dir.path() / "drive-c").string());
    drives.map('a', (dir.path() / "floppy").string());
    rig.ed.files.use_drives(drives);

    start({"c:\\kestra\\kestra"}, {});
    EXPECT_EQ(rig.text(20), seen::kEquipmentMenu);
    EXPECT_EQ(rig.text(1), "PRINT=C:\\DRV\\PD04.DRV");
    EXPECT_EQ(rig.ed.current_name.view(), "c:\\kestra\\kestra");

    EXPECT_EQ(action(save_config, esc() + keys("a:\\kestra") + enter()), kMainKind);
    EXPECT_EQ(rig.ed.current_name.view(), "A:\\KESTRA");
    EXPECT_EQ(dir.read("floppy/KESTRA.CFG"), kMainFile);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"drive-c", "floppy"}));

    // A drive letter without a backslash starts at the top of the drive as well.
    rig.ed.params[Param::kPrint].clear();
    EXPECT_EQ(action(load_config, esc() + keys("A:KESTRA") + enter()), kMainKind);
    EXPECT_EQ(rig.ed.params.get(Param::kPrint), "C:\\DRV\\PD04.DRV");

    // The floppy taken out: the device-error question, and on Ignore the file is not found.
    std::filesystem::remove_all("floppy");
    action(load_config, esc() + keys("A:\\KESTRA") + enter());
    EXPECT_EQ(rig.row(23).substr(0, 41), "DEVICE ERROR: ENTER Retry, Ignore, Abort ");
    action(load_config, esc() + keys("A:\\KESTRA") + enter() + keys("i"));
    EXPECT_EQ(rig.text(23), "");
    EXPECT_EQ(rig.text(24), "FILE NOT FOUND, PRESS ENTER");
}

TEST_F(ConfigFiles, SavedValuesLoadBackThroughRealFiles) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        ParamValues& values = rig.ed.params;
        std::vector<std::string> saved;
        for (std::size_t i = 0; i < kParamCount; ++i) {
            std::string value;
            std::size_t length = rng() % (param_table[i].longest + 1);
            for (std::size_t k = 0; k < length; ++k) {
                char c = static_cast<char>(1 + rng() % 255);
                value += (c == '\n' || c == '\r' || c == 26) ? 'x' : c;
            }
            values.at(i).assign(value);
            saved.push_back(value);
        }
        Keys overwrite = round == 0 ? Keys{} : keys(" ");
        ASSERT_EQ(action(save_config, esc() + keys("round") + enter() + overwrite), kOtherKind);
        for (std::size_t i = 0; i < kParamCount; ++i) values.at(i).assign("OTHER");
        ASSERT_EQ(action(load_config, esc() + keys("round") + enter()), kOtherKind);
        for (std::size_t i = 0; i < kParamCount; ++i)
            ASSERT_EQ(values.get(i), saved[i]) << param_table[i].key;
    }
}

}  // namespace
}  // namespace kescfg
