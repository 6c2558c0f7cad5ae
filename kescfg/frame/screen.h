// The editor's screen operations. Rows and columns count from 1 (row 1 at the top, column 1 at
// the left); the PC's 0-based positions are used only inside. print_at writes through standard
// output, write_attr_at and the blanking operations through the video BIOS, echo_char and
// echo_text through the console's direct output.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos.h"
#include "platform/video.h"

namespace kescfg {

class Screen {
public:
    Screen(platform::Video& video, platform::Dos& dos) : video_(video), dos_(dos) {}

    void print_at(int row, int col, std::string_view first, std::string_view second, bool clear);
    // print_at from column 1, as the rows of the menus and the messages are printed: by default
    // one text, the rest of the row cleared.
    void print_line(int row, std::string_view first, std::string_view second = {},
                    bool clear = true);
    // Blanks a row: two empty texts from column 1, the rest of the row cleared, which leaves the
    // cursor at the row's start.
    void clear_row(int row);
    void set_cursor(int row, int col);
    void write_attr_at(int row, int col, std::string_view text, std::uint8_t attr);
    void clear_to_eol();
    void cursor_left();
    void cursor_right();
    void save_cursor();
    void restore_cursor();
    void clear_screen();
    void save_video_mode();
    void restore_video_mode();
    void show_cursor();
    void hide_cursor();
    void echo_char(std::uint8_t ch);
    void echo_text(std::string_view text);

    // Takes the attribute under the cursor, blink bit cleared, as the one the echo uses.
    void take_console_attr();

private:
    platform::Video& video_;
    platform::Dos& dos_;
    std::uint8_t saved_mode_ = 3;
    int saved_row_ = 0;
    int saved_col_ = 0;
    std::uint8_t console_attr_ = platform::kNormalAttr;
};

}  // namespace kescfg
