// The bash completion of kescfg, sourced in a bash that reads no startup file and called as bash
// calls it: for tables of command lines typed up to the cursor, the words it gives readline and
// whether it keeps readline from adding a blank. The keys it offers are those of param_table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kescfg/config/param_table.h"
#include "tests/support/read_file.h"
#include "tests/support/run_to_end.h"
#include "tests/support/temp_folder.h"

namespace completion {
namespace {

namespace fs = std::filesystem;

// What bash gives a completion function for a line typed up to its end, for the lines these
// tests type: COMP_WORDS split at unquoted blanks and at "=", a COMP_WORDBREAKS character that
// is a word of its own; and readline's word, which begins after the last of those or after a
// quote still open.
struct BashLine {
    std::vector<std::string> words{""};
    std::string readline_word;
};

BashLine as_bash_gives(std::string_view line) {
    BashLine b;
    char quote = 0;
    bool word_ended = false;  // by an "=": the next character begins a word
    std::size_t word_start = 0;
    std::size_t quote_start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quote == 0 && (c == ' ' || c == '=')) {
            if (c == '=') {
                if (!b.words.back().empty()) b.words.emplace_back();
                b.words.back() = "=";
            } else if (!b.words.back().empty()) {
                b.words.emplace_back();
            }
            word_ended = c == '=';
            word_start = i + 1;
            continue;
        }
        if (word_ended) b.words.emplace_back();
        word_ended = false;
        b.words.back() += c;
        if (c == '\\' && quote != '\'' && i + 1 < line.size()) {
            b.words.back() += line[++i];
        } else if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
            quote_start = i + 1;
        } else if (c == quote) {
            quote = 0;
        }
    }
    b.readline_word = line.substr(quote != 0 ? quote_start : word_start);
    return b;
}

// Sources the script, finds the function `complete` gave kescfg, and calls it as bash does.
// compopt works only while bash completes a line, so a function of that name writes down what
// was asked. The user's shell settings $1 are made first; the glob options must be as they were
// after.
constexpr const char* kDriver = R"(set -u
eval "$1"
shopts=$(shopt -p nullglob nocaseglob failglob dotglob)
source "$2"
registered=$(complete -p kescfg)
function=${registered##* -F }
function=${function%% *}
compopt() { printf 'option %s\n' "$*"; }
COMP_LINE=$3
COMP_POINT=${#COMP_LINE}
word=$4
shift 4
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
"$function" kescfg "$word" "${COMP_WORDS[COMP_CWORD - 1]}"
for reply in "${COMPREPLY[@]}"; do printf 'reply %s\n' "$reply"; done
[[ $(shopt -p nullglob nocaseglob failglob dotglob) == "$shopts" ]] || echo "options changed"
)";

struct Offered {
    std::vector<std::string> replies;  // sorted
    bool nospace = false;
    std::string other;  // any other output of bash, its errors and a failed status
};

class BashCompletion : public ::testing::Test {
protected:
    BashCompletion() {
        for (const char* file : {"KESTRA.CFG", "PAN.cfg", "pa x.cfg", "it's.CFG", "notes.txt",
                                 "d/KESTRA.CFG", "d/other.cfg", "d/notes.txt", "d/.hidden.CFG",
                                 "d/sub/deep.Cfg", "d/dir.cfg/inside.cfg", "d/.cache/x.cfg",
                                 "my dir/A B.CFG", "my dir/A C.cfg", "a=b/X.CFG"}) {
            add_file(file);
        }
    }

    // A configuration file in the test's folder; name relative to it.
    void add_file(const std::string& name) const {
        fs::path path = folder_.path() / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "PRINT=\r\n";
    }

    // What the completion offers for the line typed up to its end, in a shell that has run the
    // commands settings first (the user's own options).
    Offered complete(std::string_view line, const std::string& settings = "") const {
        BashLine typed = as_bash_gives(line);
        support::Run run;
        // bash -c SCRIPT NAME ARGS: NAME is $0, ARGS are $1 ...
        run.argv = {BASH_PATH, "--norc", "--noprofile", "-c", kDriver, "bash"};
        run.argv.insert(run.argv.end(),
                        {settings, COMPLETION_SCRIPT, std::string(line), typed.readline_word});
        run.argv.insert(run.argv.end(), typed.words.begin(), typed.words.end());
        run.env = {"HOME=" + folder_.path().string(), "PATH=/usr/bin:/bin"};
        run.cwd = folder_.path().string();
        run.stdout_to_pipe = true;
        run.stderr_file = (folder_.path() / "stderr").string();
        support::Ended ended = support::run_to_end(run);

        Offered offered;
        std::istringstream out(ended.out);
        for (std::string got; std::getline(out, got);) {
            if (got.starts_with("reply ")) {
                offered.replies.push_back(got.substr(6));
            } else if (got == "option -o nospace") {
                offered.nospace = true;
            } else {
                offered.other += got + "\n";
            }
        }
        std::sort(offered.replies.begin(), offered.replies.end());
        offered.other += support::read_file(run.stderr_file);
        if (ended.exit_code() != 0) offered.other += "status " + std::to_string(ended.exit_code());
        return offered;
    }

    struct Case {
        std::string_view line;
        std::vector<std::string> replies;
        bool nospace;
    };
    void expect_offered(const Case& c, const std::string& settings = "") const {
        Offered offered = complete(c.line, settings);
        std::vector<std::string> expected = c.replies;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(offered.replies, expected) << c.line;
        EXPECT_EQ(offered.nospace, c.nospace) << c.line;
        EXPECT_EQ(offered.other, "") << c.line;
    }

private:
    support::TempFolder folder_{"completion"};
};

// The keys of param_table without their "=", each followed by after.
std::vector<std::string> table_keys(std::string_view after) {
    std::vector<std::string> keys;
    for (const kescfg::ParamInfo& param : kescfg::param_table) {
        std::string_view key = param.key.substr(0, param.key.size() - 1);
        keys.push_back(std::string(key) + std::string(after));
    }
    return keys;
}

std::vector<std::string> joined(std::vector<std::string> words,
                                const std::vector<std::string>& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// The names offered in the test's folder.
const std::vector<std::string> kTopNames = {"KESTRA", "PAN",       "pa\\ x", "it\\'s",
                                            "d/",     "my\\ dir/", "a=b/"};

TEST_F(BashCompletion, EveryKeyOfTheTableAndNoOther) {
    const Case cases[] = {
        {"kescfg --get ", table_keys(""), false},
        {"kescfg --set ", joined(table_keys("="), {"--force"}), true},
        {"kescfg --set --force ", table_keys("="), true},
        {"kescfg --set --force XY=ON ", joined(table_keys("="), kTopNames), true},
    };
    for (const Case& c : cases) expect_offered(c);
}

TEST_F(BashCompletion, ModeWordsKeysAndValues) {
    const Case cases[] = {
        {"kescfg -", {"--list", "--get", "--set", "--check", "-h", "--help", "--version"}, false},
        {"kescfg -h", {"-h"}, false},
        {"kescfg -h ", {}, false},
        {"kescfg --g", {"--get"}, false},
        {"kescfg --s", {"--set"}, false},
        {"kescfg --help ", {}, false},
        {"kescfg --version ", {}, false},
        {"kescfg --bogus ", {}, false},
        {"kescfg --get PR", {"PRINT", "PROMPT"}, false},
        {"kescfg --get pl", {"PLOTC", "PLOTTER"}, false},
        {"kescfg --get f", {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"}, false},
        {"kescfg --get PRINT d/K", {"d/KESTRA"}, false},
        {"kescfg --get PRINT d/KESTRA ", {}, false},
        {"kescfg --set pa", {"PANX=", "PANY="}, true},
        {"kescfg --set --f", {"--force"}, false},
        {"kescfg --set --force LIB",
         {"LIBR1=", "LIBR2=", "LIBR3=", "LIBR4=", "LIBR5=", "LIBR6=", "LIBR7=", "LIBR8=", "LIBR9="},
         true},
        {"kescfg --set --force --f", {}, false},
        {"kescfg --set PANX=1 --f", {}, false},
        {"kescfg --set PANX=", {}, false},
        {"kescfg --set PROMPT=sw", {}, false},
        {"kescfg --set xy=", {"ON", "OFF"}, false},
        {"kescfg --set Diag=o", {"ON", "OFF"}, false},
        {"kescfg --set --force WIHDR=of", {"OFF"}, false},
        {"kescfg --set XY=ON cg", {"CGRID="}, true},
        {"kescfg --set --force XY=ON PANX=1 bo", {"BOM1=", "BOM2=", "BOM3="}, true},
        // Keys and names together: the names quoted for the shell.
        {"kescfg --set XY=ON pa", {"PANX=", "PANY=", "PAN", "pa\\ x"}, true},
        {"kescfg --set XY=ON d/", {"d/KESTRA", "d/other", "d/sub/", "d/dir.cfg/"}, true},
        {"kescfg --set XY=ON d/KESTRA ", {}, false},
        {"kescfg --set XY=ON d/KESTRA p", {}, false},
    };
    for (const Case& c : cases) expect_offered(c);
}

TEST_F(BashCompletion, ConfigurationNames) {
    const Case cases[] = {
        {"kescfg ", kTopNames, true},
        {"kescfg d/o", {"d/other"}, false},
        {"kescfg KESTRA ", {}, false},
        {"kescfg --list d/", {"d/KESTRA", "d/other", "d/sub/", "d/dir.cfg/"}, true},
        {"kescfg --list d/k", {"d/KESTRA"}, false},
        {"kescfg --list d/dir", {"d/dir.cfg/"}, true},
        {"kescfg --list d/.", {"d/.hidden", "d/.cache/"}, true},
        {"kescfg --list d/KESTRA ", {}, false},
        {"kescfg --list zz", {}, false},
        {"kescfg --check d/sub/", {"d/sub/deep"}, false},
        {"kescfg --check my", {"my\\ dir/"}, true},
        {"kescfg --check my\\ dir/a", {"my\\ dir/A\\ B", "my\\ dir/A\\ C"}, false},
        {"kescfg --check it", {"it\\'s"}, false},
        // Typed in a quote: readline's word begins after it, and the name is quoted for it.
        {"kescfg --list \"my dir/A", {"my dir/A B", "my dir/A C"}, false},
        {"kescfg --list 'my dir/A", {"my dir/A B", "my dir/A C"}, false},
        {"kescfg --list \"i", {"it's"}, false},
        {"kescfg --list 'i", {"it'\\''s"}, false},
        {"kescfg --list d/\"s", {"sub/"}, true},
        // After an "=", readline replaces what follows it only.
        {"kescfg --list a=b/", {"b/X"}, false},
        {"kescfg --list ~/d/K", {"~/d/KESTRA"}, false},
        {"kescfg --list ~/my", {"~/my\\ dir/"}, true},
    };
    for (const Case& c : cases) expect_offered(c);
}

// Alone, a name that begins with "-" is offered with ./ before it, which keeps it from being
// taken for an option; after a mode word it is a name as it stands.
TEST_F(BashCompletion, DashNameAloneIsOfferedWithItsFolder) {
    add_file("-x.CFG");
    add_file("-d/-y.cfg");
    const Case cases[] = {
        {"kescfg ./-", {"./-x", "./-d/"}, true},
        {"kescfg ./-d/", {"./-d/-y"}, false},
        {"kescfg -", {"--list", "--get", "--set", "--check", "-h", "--help", "--version"}, false},
        {"kescfg --list -", {"-x", "-d/"}, true},
        {"kescfg --list -d/", {"-d/-y"}, false},
    };
    for (const Case& c : cases) expect_offered(c);
    Offered top = complete("kescfg ");
    for (const char* name : {"./-x", "./-d/"}) {
        EXPECT_NE(std::find(top.replies.begin(), top.replies.end(), name), top.replies.end())
            << name;
    }
    EXPECT_EQ(std::find(top.replies.begin(), top.replies.end(), "-x"), top.replies.end());
}

TEST_F(BashCompletion, UsersGlobOptionsChangeNothingAndAreKept) {
    const Case cases[] = {
        {"kescfg --list d/", {"d/KESTRA", "d/other", "d/sub/", "d/dir.cfg/"}, true},
        {"kescfg --list d/zz", {}, false},
        {"kescfg --list d/K", {"d/KESTRA"}, false},
        {"kescfg --list d/.", {"d/.hidden", "d/.cache/"}, true},
    };
    // globskipdots is new in bash 5.2; without it, or off, "." and ".." match ".*".
    const char* settings[] = {
        "shopt -s nullglob nocaseglob failglob dotglob",
        "shopt -s failglob dotglob; shopt -u globskipdots 2>/dev/null || true",
    };
    for (const Case& c : cases) {
        for (const char* s : settings) expect_offered(c, s);
    }
}

}  // namespace
}  // namespace completion
