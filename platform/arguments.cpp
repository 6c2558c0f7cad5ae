/*
 * Copies the words of argv after the program's name, leaving fault empty.
 */
#include "platform/arguments.h"

namespace platform {

Arguments program_arguments(int argc, char** argv) {
    return {std::vector<std::string>(argv + 1, argv + argc), ""};
}

}  // namespace platform
