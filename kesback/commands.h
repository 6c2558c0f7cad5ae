// The two command lines, and the drawing name in the form the command interpreter is given it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kesback/options.h"
#include "platform/process.h"

namespace kesback {

// The shell is given a name that holds anything beyond letters, digits and _ . / : - + , = @ %
// in single quotes, so that it stays one word and runs nothing. A COMSPEC interpreter has no
// reliable quoting: for a name holding a control character or one of < > | & ^ " %, name_for
// gives nothing.
std::optional<std::string> name_for(platform::Interpreter interpreter, std::string_view name);

// "kespass %s H" and "back %s " with " C" and then " S" appended, name as given by name_for.
std::string kespass_command(std::string_view name);
std::string back_command(std::string_view name, const Options& options);

}  // namespace kesback
