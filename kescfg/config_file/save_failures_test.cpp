#include "kescfg/config_file/save_failures.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kescfg {
namespace {

using Outcome = platform::Files::Outcome;

// The screens and the modes for scripts tell each stage of a failed save in their own words;
// the note on row 23 names the file only when its old content may be lost.
TEST(SaveFailures, EachStageIsToldOnScreenAndInTheModes) {
    struct Case {
        Outcome::Stage stage;
        std::string_view message;
        std::string_view note;
        bool names_file;
        std::string_view mode_text;
    };
    const Case cases[] = {
        {Outcome::kDone, "", "", false, ""},
        {Outcome::kNotCreated, "COULDN'T OPEN FILE, PRESS ENTER: ", "", false, ""},
        {Outcome::kNotWritten, "FILE ERROR, PRESS ENTER: ", "", false, "; the file is as it was"},
        {Outcome::kPutBack, "FILE ERROR, PRESS ENTER: ", "THE OLD CONTENT OF THE FILE IS BACK",
         false, "; the old content of the file is back"},
        {Outcome::kDamaged,
         "FILE ERROR, PRESS ENTER: ", "THE OLD CONTENT COULD NOT BE PUT BACK: CHECK ", true,
         "; the old content could not be put back: check the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const SaveFailureText& told = save_failure_text(c.stage);
        EXPECT_EQ(told.stage, c.stage);
        EXPECT_EQ(told.message, c.message);
        EXPECT_EQ(told.note, c.note);
        EXPECT_EQ(told.note_names_file, c.names_file);
        EXPECT_EQ(told.mode_text, c.mode_text);
    }
    // A lock that could not be taken is told as a file that could not be created.
    Outcome lock = lock_failure(EWOULDBLOCK);
    EXPECT_EQ(lock.stage, Outcome::kNotCreated);
    EXPECT_EQ(lock.error, EWOULDBLOCK);
}

}  // namespace
}  // namespace kescfg
