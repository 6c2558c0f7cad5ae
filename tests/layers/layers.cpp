/*
 * Holds the allowed directions between the product's folders as a table of direct arrows, and
 * tests file texts against it. Both check_includes and folder_edges go through
 * for_each_product_include, which picks the product files, cuts the quoted includes out of their
 * texts and hands each on with its folder and line. check_includes looks up the target's folder in
 * what reach gathers from the table. folder_edges only counts and does not ask the table, so
 * find_circle shows a circle in the includes as they are written. No state is kept between calls.
 */
#include "tests/layers/layers.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

namespace layers {

namespace {

// One row of the table. The folder is matched as a whole path, so a layer does not cover its
// subfolders: platform/windows has a row of its own beside platform.
struct Layer {
    std::string_view folder;
    std::vector<std::string_view> uses;  // the layers right below it
};

// The arrows of the tree: each folder may include its own files and those of every layer it
// reaches through these. common, below them all, holds what every layer may use; platform knows
// nothing of either program.
const Layer kLayers[] = {
    {"common", {}},
    {"platform", {"common"}},
    {"platform/windows", {"platform"}},
    {"kescfg/config", {"common"}},
    {"kescfg/config_file", {"kescfg/config", "platform"}},
    {"kescfg/frame", {"kescfg/config", "platform"}},
    {"kescfg/files", {"kescfg/frame", "kescfg/config_file"}},
    {"kescfg/equipment", {"kescfg/files"}},
    {"kescfg/drawing", {"kescfg/frame"}},
    {"kescfg/lists", {"kescfg/frame"}},
    {"kescfg/commands", {"kescfg/config_file"}},
    {"kescfg", {"kescfg/equipment", "kescfg/drawing", "kescfg/lists", "kescfg/commands"}},
    {"kesback", {"platform"}},
};

// The folders whose every file must belong to a layer.
constexpr std::string_view kProductRoots[] = {"common", "platform", "kescfg", "kesback"};

const Layer* layer_named(std::string_view folder) {
    for (const Layer& layer : kLayers) {
        if (layer.folder == folder) return &layer;
    }
    return nullptr;
}

// The layers a folder may include: its own and all it reaches.
std::set<std::string_view> reach(const Layer& from) {
    std::set<std::string_view> seen{from.folder};
    std::vector<std::string_view> todo(from.uses.begin(), from.uses.end());
    while (!todo.empty()) {
        std::string_view next = todo.back();
        todo.pop_back();
        // Two layers can share one below: from kescfg/files, both kescfg/frame and
        // kescfg/config_file lead to kescfg/config and platform. The second arrival stops here,
        // which would also end the loop if the table held a circle.
        if (!seen.insert(next).second) continue;
        if (const Layer* layer = layer_named(next))
            todo.insert(todo.end(), layer->uses.begin(), layer->uses.end());
    }
    return seen;
}

// Cuts at the last slash: kescfg/frame/screen.cpp gives kescfg/frame. A name without a slash gives
// an empty folder, which is under no product root.
std::string folder_of(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

bool is_test(std::string_view path) {
    return path.ends_with("_test.cpp");
}

bool under_product_root(std::string_view folder) {
    for (std::string_view root : kProductRoots) {
        // The added slash keeps a folder such as platformx from counting as part of platform.
        if (folder == root || folder.starts_with(std::string(root) + "/")) return true;
    }
    return false;
}

struct Include {
    int line;
    std::string name;
};

// The quoted includes of a text: #include "name", blanks allowed around the #.
std::vector<Include> includes_of(const std::string& text) {
    std::vector<Include> found;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string_view rest = line;
        auto skip_blanks = [&] {
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
                rest.remove_prefix(1);
        };
        skip_blanks();
        if (!rest.starts_with('#')) continue;
        rest.remove_prefix(1);
        skip_blanks();
        if (!rest.starts_with("include")) continue;
        rest.remove_prefix(7);
        skip_blanks();
        // Names in angle brackets stop here.
        if (!rest.starts_with('"')) continue;
        std::size_t end = rest.find('"', 1);
        if (end == std::string_view::npos) continue;
        found.push_back({number, std::string(rest.substr(1, end - 1))});
    }
    return found;
}

// Calls f for every include of every product file.
void for_each_product_include(
    const std::vector<SourceFile>& files,
    const std::function<void(const SourceFile&, const std::string& folder, const Include&)>& f) {
    for (const SourceFile& file : files) {
        std::string folder = folder_of(file.path);
        if (is_test(file.path) || !under_product_root(folder)) continue;
        for (const Include& include : includes_of(file.text)) f(file, folder, include);
    }
}

}  // namespace

std::vector<std::string> check_includes(const std::vector<SourceFile>& files) {
    std::set<std::string> paths;
    for (const SourceFile& file : files) paths.insert(file.path);

    std::vector<std::string> faults;
    for (const SourceFile& file : files) {
        std::string folder = folder_of(file.path);
        // Reported once per file, even for one without includes, and ahead of the include faults.
        if (!is_test(file.path) && under_product_root(folder) && layer_named(folder) == nullptr)
            faults.push_back(file.path + ": the folder " + folder + " is in no layer");
    }
    for_each_product_include(
        files, [&](const SourceFile& file, const std::string& folder, const Include& include) {
            std::string where = file.path + ":" + std::to_string(include.line) + ": includes \"" +
                                include.name + "\"";
            const Layer* layer = layer_named(folder);
            if (layer == nullptr) return;  // reported above
            // Tested before the layers: a bare "editor.h" has an empty folder and would otherwise
            // be reported as an include of the top of the tree.
            if (!paths.contains(include.name)) {
                faults.push_back(where + ", which is no file of the tree (name it from the top)");
                return;
            }
            std::string target = folder_of(include.name);
            if (!reach(*layer).contains(target))
                faults.push_back(where + ": " + folder + " may not include " +
                                 (target.empty() ? "the top of the tree" : target));
        });
    return faults;
}

FolderEdges folder_edges(const std::vector<SourceFile>& files) {
    FolderEdges edges;
    for_each_product_include(
        files, [&](const SourceFile&, const std::string& folder, const Include& include) {
            std::string target = folder_of(include.name);
            // Includes within one folder are left out, since find_circle would take an edge from a
            // folder to itself for a circle. A new key starts at 0.
            if (target != folder) ++edges[{folder, target}];
        });
    return edges;
}

// Walks the graph depth first. path holds the folders from the start of the walk to the current
// one, all marked kOpen; an edge to one of them closes a circle, and path from that folder on
// names it. With a -> b, b -> c and c -> b, the path a, b, c meets b again and gives "b -> c ->
// b". The search ends at the first circle.
std::string find_circle(const FolderEdges& edges) {
    std::map<std::string, std::vector<std::string>> next;
    for (const auto& [edge, count] : edges) next[edge.first].push_back(edge.second);

    enum class Mark { kOpen, kDone };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::function<std::optional<std::string>(const std::string&)> visit =
        [&](const std::string& folder) -> std::optional<std::string> {
        marks[folder] = Mark::kOpen;
        path.push_back(folder);
        // next[folder] adds an empty list for a folder without edges of its own; inserting into a
        // map leaves the iterators and references in use here and in the loop below valid.
        for (const std::string& to : next[folder]) {
            auto mark = marks.find(to);
            if (mark != marks.end() && mark->second == Mark::kOpen) {
                std::string circle;
                for (auto it = std::find(path.begin(), path.end(), to); it != path.end(); ++it)
                    circle += *it + " -> ";
                return circle + to;
            }
            if (mark == marks.end()) {
                if (std::optional<std::string> found = visit(to)) return found;
            }
        }
        // Everything reachable from here has been walked without a circle, so a later edge to this
        // folder needs no second visit.
        path.pop_back();
        marks[folder] = Mark::kDone;
        return std::nullopt;
    };
    for (const auto& [folder, ignored] : next) {
        if (!marks.contains(folder)) {
            if (std::optional<std::string> found = visit(folder)) return *found;
        }
    }
    return {};
}

}  // namespace layers
