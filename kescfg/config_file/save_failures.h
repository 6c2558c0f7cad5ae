// How a save that failed is told, by the stage where it failed, on the screens and in the modes
// for scripts side by side. A lock that could not be taken fails as kNotCreated (lock_failure).
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "platform/files.h"

namespace kescfg {

struct SaveFailureText {
    platform::Files::Outcome::Stage stage;
    // The screens: a message on row 24, followed by the system's description of the error; and,
    // when the file was written over, a note on row 23 first, followed by the file's name when
    // note_names_file is set.
    std::string_view message;
    std::string_view note;
    bool note_names_file;
    // The modes for scripts: what follows the system's description of the error.
    std::string_view mode_text;
};

// One row for each stage, in the order of the stages.
inline constexpr SaveFailureText kSaveFailureTexts[] = {
    {platform::Files::Outcome::kDone, "", "", false, ""},
    {platform::Files::Outcome::kNotCreated, "COULDN'T OPEN FILE, PRESS ENTER: ", "", false, ""},
    {platform::Files::Outcome::kNotWritten, "FILE ERROR, PRESS ENTER: ", "", false,
     "; the file is as it was"},
    {platform::Files::Outcome::kPutBack, "FILE ERROR, PRESS ENTER: ",
     "THE OLD CONTENT OF THE FILE IS BACK", false, "; the old content of the file is back"},
    {platform::Files::Outcome::kDamaged,
     "FILE ERROR, PRESS ENTER: ", "THE OLD CONTENT COULD NOT BE PUT BACK: CHECK ", true,
     "; the old content could not be put back: check the file"},
};
static_assert([] {
    for (std::size_t i = 0; i < std::size(kSaveFailureTexts); ++i) {
        if (static_cast<std::size_t>(kSaveFailureTexts[i].stage) != i) return false;
    }
    return std::size(kSaveFailureTexts) == platform::Files::Outcome::kDamaged + 1;
}());

// How a save that ended at the stage is told; a save that is done says nothing.
constexpr const SaveFailureText& save_failure_text(platform::Files::Outcome::Stage stage) {
    return kSaveFailureTexts[stage];
}

// A lock that could not be taken, as the save it stops: one that created nothing.
constexpr platform::Files::Outcome lock_failure(int error) {
    return {platform::Files::Outcome::kNotCreated, error};
}

}  // namespace kescfg
