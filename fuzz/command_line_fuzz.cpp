// libFuzzer target for the command line of the modes for scripts: any bytes (the first, modulo 3,
// picks the character set: 0 the locale's, 1 UTF-8, 2 ASCII), the rest split at NUL bytes into
// the words of the command line. A command line in error is refused as main refuses it; a
// command runs in a private folder, which gets its first files back after each --set. No text for
// standard output or standard error may hold a byte that a terminal could take for a control, and
// the status is one of the four.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_charset.h"
#include "kescfg/commands/commands.h"
#include "tests/support/terminal_controls.h"

namespace {

namespace fs = std::filesystem;

void check(bool holds) {
    if (!holds) __builtin_trap();
}

// The private folder's first files: a configuration with lines that a load ignores, and one
// whose name holds a control sequence.
struct Seed {
    const char* name;
    std::string_view text;
};
const Seed kSeeds[] = {
    {"KESTRA.CFG",
     "PRINT=PD04.DRV\r\nPANX=25\r\nxy=ON\r\nF1=\x01 POWER \xdb\r\nPLOTC=9\r\nPANX=3\r\n\x1a"},
    {"F\x1b[31m.CFG", "GRAPH=XGA\r\nMOUSE=\x9b\r\nLIBR1=A\rB\r\n\x1a"},
};

fs::path g_folder;
// The folder the fuzzer started in, where it reads its corpus and writes what it finds: a
// command runs in g_folder, and then the fuzzer is back here.
int g_start = -1;

void give_back_first_files() {
    for (const fs::directory_entry& entry : fs::directory_iterator(g_folder))
        fs::remove_all(entry.path());
    for (const Seed& seed : kSeeds)
        std::ofstream(g_folder / seed.name, std::ios::binary) << seed.text;
}

void check_shown(std::string_view text, platform::Charset charset) {
    check(support::first_control(text, charset.kind()) == std::string_view::npos);
}

}  // namespace

// The locale's character set is Latin-1 where the machine has such a locale, otherwise the C
// locale's, in which the C library gives no character above 127.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    for (const char* name : {"en_US.ISO-8859-1", "de_DE.ISO-8859-1", "fr_FR.ISO-8859-1"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr) break;
    }
    std::string folder = (fs::temp_directory_path() / "command_line_fuzz-XXXXXX").string();
    g_start = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_start < 0 || ::mkdtemp(folder.data()) == nullptr) std::abort();
    g_folder = folder;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(g_folder, ignored);
    });
    give_back_first_files();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const platform::Charset charset = charset_of(data[0]);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string_view> args;
    while (!rest.empty()) {
        std::size_t end = rest.find('\0');
        args.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }

    std::optional<kescfg::ParsedCommand> parsed = kescfg::parse_command_line(args, charset);
    if (!parsed) return 0;  // the editor's command line
    kescfg::ModeResult result;
    if (!parsed->error.empty()) {
        result = kescfg::refuse_command_line(*parsed);
    } else {
        const kescfg::Command& command = parsed->command;
        // Names stay in the private folder: a path could lead --set anywhere.
        if (command.name && command.name->find_first_of("/\\") != std::string_view::npos) return 0;
        platform::Files files;
        check(::chdir(g_folder.c_str()) == 0);
        result = kescfg::run_mode(command, files, charset);
        check(::fchdir(g_start) == 0);
        if (command.mode == kescfg::Mode::kSet) give_back_first_files();
    }
    check_shown(result.out, charset);
    check_shown(result.err, charset);
    check(result.status >= kescfg::kDone && result.status <= kescfg::kFileError);
    return 0;
}
