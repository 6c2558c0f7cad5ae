#include "platform/process.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~EnvVar() { set(old_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "process_test.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~ScratchDir() { fs::remove_all(dir_); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::string read(const char* name) const {
        std::ifstream in(dir_ / name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string script(const char* name, const std::string& body) const {
        std::string file = path(name);
        std::ofstream(file) << "#!/bin/sh\n" << body;
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }

private:
    fs::path dir_;
};

TEST(RunCommand, ComspecGetsSlashCTheTextWithoutTrailingBlanksAndTheEnvironment) {
    ScratchDir d;
    std::string recorder =
        d.script("recorder", "for a in \"$@\" \"$KES_PROBE\"; do printf '[%s]' \"$a\"; done >> " +
                                 d.path("log") + "; echo >> " + d.path("log") + "; exit 3\n");
    EnvVar comspec("COMSPEC", recorder);
    EnvVar probe("KES_PROBE", "passed on");
    EXPECT_EQ(command_interpreter(), Interpreter::kComspec);
    EXPECT_EQ(run_command("back DRAW1 ").code, 3);
    EXPECT_EQ(run_command("  back  DRAW1  C S   ").code, 3);
    EXPECT_EQ(run_command("   ").code, 3);
    EXPECT_EQ(d.read("log"),
              "[/c][back DRAW1][passed on]\n"
              "[/c][  back  DRAW1  C S][passed on]\n"
              "[/c][][passed on]\n");
}

TEST(RunCommand, ShellResults) {
    struct Case {
        std::optional<std::string> comspec;
        const char* command;
        int result;
    };
    const Case cases[] = {
        {std::nullopt, "exit 0", 0},
        {std::nullopt, "exit 7", 7},
        {"", "exit 7", 7},
        {std::nullopt, "kill -TERM $$", 128 + SIGTERM},
        {std::nullopt, "kill -KILL $$", 128 + SIGKILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EnvVar comspec("COMSPEC", c.comspec);
        EXPECT_EQ(command_interpreter(), Interpreter::kShell);
        EXPECT_EQ(interpreter_path(), "/bin/sh");
        CommandResult r = run_command(c.command);
        EXPECT_EQ(r.code, c.result);
        EXPECT_EQ(r.start_error, 0);
    }
}

TEST(RunCommand, MinusOneAndTheReasonWhenTheInterpreterCannotStart) {
    ScratchDir d;
    std::ofstream(d.path("plain")) << "#!/bin/sh\n";  // not executable
    struct Case {
        std::string comspec;
        int error;
    };
    const Case cases[] = {
        {d.path("missing"), ENOENT}, {d.path("plain"), EACCES}, {d.path(""), EACCES},  // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comspec);
        EnvVar var("COMSPEC", c.comspec);
        EXPECT_EQ(interpreter_path(), c.comspec);
        CommandResult r = run_command("x");
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.start_error, c.error);
    }
}

TEST(RunCommand, ReturnsOnlyOnceTheCommandHasEnded) {
    ScratchDir d;
    EnvVar comspec("COMSPEC", std::nullopt);
    EXPECT_EQ(run_command("sleep 0.1; echo ended > " + d.path("ended")).code, 0);
    EXPECT_EQ(d.read("ended"), "ended\n");
}

}  // namespace
}  // namespace platform
