// The control codes of the PC character set that the keyboard, the line editors and DOS text
// files give a meaning.
#pragma once

namespace ascii {

inline constexpr char kBackspace = 8;
inline constexpr char kLineFeed = 10;  // the end of a line in text mode
inline constexpr char kCr = 13;        // dropped from a DOS text file as it is read
inline constexpr char kEnter = kCr;    // the Enter key types a CR
inline constexpr char kCtrlZ = 26;     // the end of a DOS text file
inline constexpr char kEsc = 27;

}  // namespace ascii
