// The words of the program's command line, in the character set that Charset::from_locale gives,
// which is the one the program reads them in: on POSIX the bytes of argv; on Windows the words of
// the command line as the system keeps it (UTF-16), whereas main's argv is in the ANSI code page,
// which is not the console's.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct Arguments {
    std::vector<std::string> words;  // after the program's name
    std::string fault;               // why there are none: a word holds a character it lacks
};

Arguments program_arguments(int argc, char** argv);

}  // namespace platform
