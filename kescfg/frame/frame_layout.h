// Where the frame that every menu shares puts things, in the 1-based rows and columns that the
// screen operations take.
#pragma once

namespace kescfg {

inline constexpr int kFirstValueRow = 1;  // a menu's value rows stand from here down
inline constexpr int kBannerRow = 19;
inline constexpr int kTitleRow = 20;
inline constexpr int kLabelRow = 21;  // the label line of F1, F3 ... F9; F2 ... F10 on row 22
inline constexpr int kWarningRow = 23;
inline constexpr int kPromptRow = 24;  // prompts and messages
inline constexpr int kInputRow = 25;   // the line editor

// The label grid: the label of F<n> stands on row 21 for odd n and 22 for even n, from column
// 1 + 16 x ((n - 1) div 2).
constexpr int label_row(int n) {
    return kLabelRow + (n - 1) % 2;
}
constexpr int label_column(int n) {
    return 1 + 16 * ((n - 1) / 2);
}

}  // namespace kescfg
