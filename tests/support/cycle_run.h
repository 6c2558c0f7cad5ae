// The whole editor on the scripted rig, run from its start as main runs it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kescfg/cycle.h"
#include "tests/support/rig.h"
#include "tests/support/seen_texts.h"

namespace kescfg {

// NEXT on every menu of a pass, which leads to the first menu of the next pass.
inline Keys next_pass() {
    Keys k;
    for (std::size_t i = 0; i < std::size(seen::kCycle); ++i) k += fkey(10);
    return k;
}

// Starts the editor in an empty directory: the first key answers the message that the
// configuration file is not there. Gives the exit code when the program ended.
inline std::optional<int> start(Rig& rig, std::vector<std::string_view> args, const Keys& script) {
    WorkDir dir;
    return rig.run(enter() + script, [&] {
        start_up(rig.ed, args);
        menu_cycle(rig.ed);
    });
}

}  // namespace kescfg
