// The notice shown while the terminal is smaller than the 80 x 25 screen.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The request for a bigger terminal, as lines that fit a terminal of cols x rows: the whole
// text, with the size the terminal has, wrapped at blanks where it fits, else a shorter form of
// it; never a line wider than cols nor more lines than rows. Inside tmux it also says that
// tmux's status line takes a row of the window.
std::vector<std::string> size_notice(int cols, int rows, bool in_tmux = false);

}  // namespace platform
