// screen_pictures OUTDIR: the editor's screens as SVG pictures, one file each. The editor runs on
// the scripted machine from start-up with the bundled example configuration, and each picture
// shows the screen as it stands when the program waits for the key that would come next.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kescfg/cycle.h"
#include "pictures/svg_screen.h"
#include "tests/support/rig.h"

namespace {

using platform::enter;
using platform::fkey;
using platform::Keys;

struct Picture {
    std::string_view file;
    // The name the example is loaded under: KESTRA is the program started without an argument,
    // any other name is given on its command line.
    std::string_view config;
    Keys keys;
    // The row (1-based) and its text that show the keys led to the screen meant.
    int check_row;
    std::string_view check_text;
};

Keys nexts(int n) {
    Keys k;
    for (int i = 0; i < n; ++i) k += fkey(10);
    return k;
}

std::vector<Picture> all_pictures() {
    return {
        {"equipment-menu.svg", "KESTRA", {}, 20, "Equipment Menu"},
        // SAVE over the Equipment Menu: its label lit, the name offered on the input line.
        {"equipment-menu-save.svg", "KESTRA", fkey(8), 25, "KESTRA"},
        {"file-menu.svg", "OTHER", {}, 20, "File Menu"},
        {"configuration-menu.svg", "KESTRA", nexts(1), 20, "Configuration Menu"},
        {"title-block-menu.svg", "KESTRA", nexts(2), 20, "Title Block Menu"},
        {"library-menu.svg", "KESTRA", nexts(3), 20, "Library Menu"},
        {"library-menu-2.svg", "KESTRA", nexts(4), 20, "Library Menu Part 2"},
        {"bill-of-materials-menu.svg", "KESTRA", nexts(5), 20, "Bill of Materials Menu"},
        // PRINT, then Enter on the directory offered: the list waits for a number.
        {"printer-list.svg", "KESTRA", fkey(3) + enter(), 1, "  PRINTER ADAPTER CONFIGURATION"},
        {"graphics-list.svg", "KESTRA", fkey(5), 1, "  GRAPHICS ADAPTER CONFIGURATION"},
    };
}

std::string read_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture's screen, or nothing when the run ended or stopped on another screen.
std::optional<std::string> take(const Picture& picture, const std::string& example) {
    kescfg::Rig rig;
    platform::WorkDir dir;
    dir.write(std::string(picture.config) + ".CFG", example);
    std::vector<std::string_view> args;
    if (picture.config != "KESTRA") args.push_back(picture.config);
    std::optional<int> ended = rig.run(picture.keys, [&] {
        kescfg::start_up(rig.ed, args);
        kescfg::menu_cycle(rig.ed);
    });
    if (ended || rig.text(picture.check_row) != picture.check_text) return std::nullopt;
    return pictures::svg_screen(rig.video);
}

int make_pictures(const std::filesystem::path& out_dir) {
    std::string example = read_bytes(EXAMPLE_CONFIG);
    if (example.empty()) {
        std::fprintf(stderr, "screen_pictures: cannot read %s\n", EXAMPLE_CONFIG);
        return 1;
    }
    std::filesystem::create_directories(out_dir);
    for (const Picture& picture : all_pictures()) {
        std::filesystem::path path = out_dir / picture.file;
        std::optional<std::string> svg = take(picture, example);
        if (!svg) {
            std::fprintf(stderr, "screen_pictures: the keys for %s did not reach its screen\n",
                         path.c_str());
            return 1;
        }
        std::ofstream file(path, std::ios::binary);
        file << *svg;
        file.close();
        if (!file) {
            std::fprintf(stderr, "screen_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_pictures OUTDIR\n");
        return 2;
    }
    try {
        // Made absolute first: each picture is taken with a scratch folder as the working one.
        return make_pictures(std::filesystem::absolute(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screen_pictures: %s\n", e.what());
        return 1;
    }
}
