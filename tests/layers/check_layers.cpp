// Checks that the #include lines of the tree run down its layers, and prints the folder graph
// they make: check_layers TOP. Exits with 1, after naming each fault, when one does not.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/layers/layers.h"

namespace fs = std::filesystem;

namespace {

// The C++ files of the tree, skipping the build folders and hidden ones.
std::vector<layers::SourceFile> read_tree(const fs::path& top) {
    std::vector<layers::SourceFile> files;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
         ++it) {
        std::string name = it->path().filename().string();
        if (it->is_directory() && (name.starts_with('.') || name.starts_with("build"))) {
            it.disable_recursion_pending();
            continue;
        }
        std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(it->path(), std::ios::binary);
        files.push_back({fs::relative(it->path(), top).generic_string(),
                         {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_layers TOP\n");
        return 2;
    }
    std::vector<layers::SourceFile> files = read_tree(argv[1]);
    layers::FolderEdges edges = layers::folder_edges(files);
    std::printf("%zu files; the includes between folders:\n", files.size());
    for (const auto& [edge, count] : edges)
        std::printf("  %s -> %s  %d\n", edge.first.c_str(), edge.second.c_str(), count);

    std::vector<std::string> faults = layers::check_includes(files);
    std::string circle = layers::find_circle(edges);
    if (!circle.empty()) faults.push_back("the folders include each other: " + circle);
    for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
    if (!faults.empty()) return 1;
    std::printf("every include runs down the layers\n");
    return 0;
}
