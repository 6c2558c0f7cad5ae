/*
 * Feeds check_includes, folder_edges and find_circle made-up file lists in place of a tree on
 * disk, judged by the same layer table as the real one. The first test shows that small_tree
 * yields no fault and no circle. The others add one file to it, so that what they find comes from
 * that file.
 */
#include "tests/layers/layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace layers {
namespace {

// A small tree with a header in every layer, each including only what it may.
std::vector<SourceFile> small_tree() {
    // The paths matter as much as the texts: an include that a case below adds must name one of
    // these files, or the fault is the one for a name that is no file of the tree.
    return {
        {"platform/video.h", ""},
        {"kescfg/config/param_table.h", ""},
        {"kescfg/frame/editor.h",
         "#include \"kescfg/config/param_table.h\"\n#include \"platform/video.h\"\n"},
        {"kescfg/files/config_files.h", "#include \"kescfg/frame/editor.h\"\n"},
        {"kescfg/equipment/equipment_menu.h", "#include \"kescfg/files/config_files.h\"\n"},
        {"kescfg/drawing/drawing_menus.h", "#include \"kescfg/frame/editor.h\"\n"},
        {"kescfg/lists/list_menus.h", "#include \"kescfg/frame/editor.h\"\n"},
        {"kescfg/cycle.h", "#include \"kescfg/equipment/equipment_menu.h\"\n"},
        {"kesback/options.h", "#include \"platform/video.h\"\n"},
        {"tests/support/rig.h", "#include \"kescfg/frame/editor.h\"\n"},
    };
}

TEST(Layers, TheSmallTreeIsSound) {
    EXPECT_EQ(check_includes(small_tree()), std::vector<std::string>{});
    EXPECT_EQ(find_circle(folder_edges(small_tree())), "");
}

TEST(Layers, EachIncludeIsCheckedAgainstTheArrows) {
    struct Case {
        std::string path;
        std::string text;
        std::string fault;  // empty when the file is sound
    };
    const Case cases[] = {
        // Down the arrows, over more than one layer, and within a folder.
        {"kescfg/equipment/a.cpp", "#include \"kescfg/config/param_table.h\"\n", ""},
        {"kescfg/cycle.cpp", "#include \"kescfg/lists/list_menus.h\"\n", ""},
        {"kescfg/frame/a.cpp", "#include \"kescfg/frame/editor.h\"\n", ""},
        {"kescfg/frame/a.cpp", "#include <vector>\n", ""},
        // A test may drive its layer through those above it.
        {"kescfg/frame/a_test.cpp", "#include \"kescfg/cycle.h\"\n", ""},
        // Up, sideways, out of the program, into the tests.
        {"kescfg/frame/a.cpp",
         "// LOAD\n#include <vector>\n  #  include \"kescfg/files/config_files.h\"\n",
         "kescfg/frame/a.cpp:3: includes \"kescfg/files/config_files.h\": kescfg/frame may not "
         "include kescfg/files"},
        {"kescfg/drawing/a.cpp", "#include \"kescfg/lists/list_menus.h\"\n",
         "kescfg/drawing/a.cpp:1: includes \"kescfg/lists/list_menus.h\": kescfg/drawing may not "
         "include kescfg/lists"},
        {"kescfg/lists/a.cpp", "#include \"kescfg/cycle.h\"\n",
         "kescfg/lists/a.cpp:1: includes \"kescfg/cycle.h\": kescfg/lists may not include kescfg"},
        {"kescfg/config/a.h", "#include \"platform/video.h\"\n",
         "kescfg/config/a.h:1: includes \"platform/video.h\": kescfg/config may not include "
         "platform"},
        {"platform/a.cpp", "#include \"kescfg/frame/editor.h\"\n",
         "platform/a.cpp:1: includes \"kescfg/frame/editor.h\": platform may not include "
         "kescfg/frame"},
        {"kesback/a.cpp", "#include \"kescfg/config/param_table.h\"\n",
         "kesback/a.cpp:1: includes \"kescfg/config/param_table.h\": kesback may not include "
         "kescfg/config"},
        {"kescfg/files/a.cpp", "#include \"tests/support/rig.h\"\n",
         "kescfg/files/a.cpp:1: includes \"tests/support/rig.h\": kescfg/files may not include "
         "tests/support"},
        // A name that is not from the top, and a folder of no layer.
        {"kescfg/frame/a.cpp", "#include \"editor.h\"\n",
         "kescfg/frame/a.cpp:1: includes \"editor.h\", which is no file of the tree (name it "
         "from the top)"},
        {"kescfg/shell/a.cpp", "", "kescfg/shell/a.cpp: the folder kescfg/shell is in no layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + ": " + c.text);
        // A fresh tree for each case, as several cases use the same path, kescfg/frame/a.cpp.
        std::vector<SourceFile> tree = small_tree();
        tree.push_back({c.path, c.text});
        std::vector<std::string> expected;
        if (!c.fault.empty()) expected.push_back(c.fault);
        // The whole list is compared, so a second fault for the same include, or one from the base
        // tree, fails the case too.
        EXPECT_EQ(check_includes(tree), expected);
    }
}

TEST(Layers, FolderGraphCountsIncludesAndFindsACircle) {
    std::vector<SourceFile> tree = small_tree();
    tree.push_back({"kescfg/frame/a.cpp",
                    "#include \"kescfg/files/config_files.h\"\n#include \"kescfg/frame/editor.h\"\n"
                    "#include \"kescfg/config/param_table.h\"\n"});
    FolderEdges edges = folder_edges(tree);
    // One include comes from editor.h and one from a.cpp. The extra parentheses keep the macro
    // from splitting its arguments at the comma inside the braces.
    EXPECT_EQ((edges[{"kescfg/frame", "kescfg/config"}]), 2);
    EXPECT_EQ((edges[{"kescfg/frame", "kescfg/files"}]), 1);
    // Unlike [], contains does not add the key; find_circle ignores the counts and would follow an
    // added edge even with a count of 0.
    EXPECT_FALSE(edges.contains({"kescfg/frame", "kescfg/frame"}));
    EXPECT_FALSE(edges.contains({"tests/support", "kescfg/frame"}));  // tests are no product
    // Folders are tried in name order: kesback ends at platform, then kescfg leads over
    // kescfg/equipment to kescfg/files and kescfg/frame, which points back to kescfg/files. The
    // two folders on the way in are no part of the circle, so they are not named.
    EXPECT_EQ(find_circle(edges), "kescfg/files -> kescfg/frame -> kescfg/files");
}

}  // namespace
}  // namespace layers
