// What a terminal does with the cells it erases, from its compiled terminfo entry, read
// without a curses library: only the entry's boolean capabilities are looked at.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::terminfo {

// The index of "bce" (back_color_erase) among the boolean capabilities: the terminal fills
// erased cells with the current background colour.
inline constexpr int kBackColorErase = 28;

// The boolean capabilities of a compiled entry (both the 16-bit and the 32-bit format), in
// their standard order; nullopt when the bytes are not such an entry.
std::optional<std::vector<bool>> parse_booleans(std::string_view entry);

// The folders searched for an entry, in ncurses's order: $TERMINFO, ~/.terminfo, each folder
// of $TERMINFO_DIRS (an empty one standing for the system's), then the system's. Each
// argument is the variable's value, or nullptr when it is not set.
std::vector<std::string> search_folders(const char* terminfo, const char* home,
                                        const char* terminfo_dirs);

// The boolean capabilities of the named terminal's entry, from the first folder that has one
// (as FOLDER/x/NAME or FOLDER/78/NAME for a name starting with x); nullopt when none has, or
// the name could lead out of the folder.
std::optional<std::vector<bool>> read_booleans(std::string_view name,
                                               const std::vector<std::string>& folders);

// What the environment says about where the program runs.
struct Surroundings {
    const char* term = nullptr;  // $TERM
    bool in_tmux = false;        // $TMUX is set
    bool in_screen = false;      // $STY is set: GNU screen
};

// Whether erasing fills cells with the current background colour. tmux does so although its
// entries do not say it; GNU screen does not, as its entries say; a terminal without an entry
// is taken not to, which costs bytes but never shows wrong colours.
bool erase_fills_background(const Surroundings& where, const std::vector<std::string>& folders);

}  // namespace platform::terminfo
