// A configuration file read into the values and the values written to it, for the screens and
// the modes for scripts alike, so that a save by a script and one by SAVE cannot drift apart.
#pragma once

#include <optional>
#include <string_view>

#include "kescfg/config/config_text.h"
#include "kescfg/config/param_table.h"
#include "platform/files.h"
#include "platform/text_mode.h"

namespace kescfg {

// What a read found besides the values: the lines a load ignores or cuts, and what text mode
// leaves out.
struct ReadNotes {
    TextReport report;
    platform::TextModeNotes text_mode;
};

// What a caller of read_config_file asks for besides the values.
struct ReadAsks {
    // The file as it was just before the read, so that a change between the two counts as one
    // that the reader has not seen.
    platform::FileStamp* stamp = nullptr;
    // With notes, a read that fails counts as a file that does not open: the notes could not say
    // what it left out, and a save of the values would lose the rest of the file. Without, a
    // read error ends the text like the end of the file.
    ReadNotes* notes = nullptr;
};

// Reads the file's text, at most kConfigTextLimit characters of it, into every value. Gives
// false, with errno set, when the file does not open (or a read fails, with notes); then no
// value changes.
bool read_config_file(platform::Files& files, std::string_view file_name, ParamValues& values,
                      ReadAsks asks = {});

// Writes the values as the file's new content.
platform::Files::Outcome write_config_file(platform::Files& files, std::string_view file_name,
                                           const ParamValues& values);

// Takes the lock that a change of the file holds from its read to the end of its write, so that
// the programs changing one file follow one another. Gives nothing, with errno set, when it
// cannot be taken (lock_failure tells it).
std::optional<platform::FileLock> lock_config_file(platform::Files& files,
                                                   std::string_view file_name);

}  // namespace kescfg
