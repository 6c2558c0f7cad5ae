// The layers of the tree and the check that every #include runs down them. Plain functions on
// file texts, so that the tests can feed them small trees of their own.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace layers {

struct SourceFile {
    std::string path;  // from the top of the tree, with slashes: "kescfg/frame/screen.cpp"
    std::string text;
};

// An include between two folders, counted over the files: the folder graph of the tree.
using FolderEdges = std::map<std::pair<std::string, std::string>, int>;

// What is wrong with the includes of the product's files, one message each, as
// "PATH:LINE: ...". A product file is one in a folder of the layers (tests excepted: a file
// ending in _test.cpp); it may include files of its own folder and of the layers below it. A
// product file in a folder that the layers do not name under common/, platform/, kescfg/ or
// kesback/ is reported too, and so is an include that names no file of the tree, from the top.
std::vector<std::string> check_includes(const std::vector<SourceFile>& files);

// The includes between different folders of the product's files.
FolderEdges folder_edges(const std::vector<SourceFile>& files);

// A circle of folders in the graph, as "a -> b -> a", or nothing when there is none.
std::string find_circle(const FolderEdges& edges);

}  // namespace layers
