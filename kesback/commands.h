// The two commands, as the words their programs are started with and as the command lines a
// COMSPEC interpreter is given, and the drawing names such an interpreter is not given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kesback/options.h"

namespace kesback {

struct Command {
    // The program's name, the drawing name whole, then its letters: one word each.
    std::vector<std::string> words;
    // "kespass %s H", or "back %s " with " C" and then " S" appended.
    std::string text;
};

// The commands to run, in order: kespass unless the options skip it, then back.
std::vector<Command> commands_for(std::string_view name, const Options& options);

// A COMSPEC interpreter has no reliable quoting: a name holding a control character or one of
// < > | & ^ " % is not given to it.
bool interpreter_refuses(std::string_view name);

}  // namespace kesback
