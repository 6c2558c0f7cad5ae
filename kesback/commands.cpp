#include "kesback/commands.h"

namespace kesback {
namespace {

bool is_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool shell_needs_quotes(std::string_view name) {
    constexpr std::string_view kPlain = "_./:-+,=@%";
    for (char c : name) {
        if (!is_alnum(c) && kPlain.find(c) == std::string_view::npos) return true;
    }
    return false;
}

bool comspec_refuses(std::string_view name) {
    constexpr std::string_view kActive = "<>|&^\"%";
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || kActive.find(c) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> name_for(platform::Interpreter interpreter, std::string_view name) {
    if (interpreter == platform::Interpreter::kComspec) {
        if (comspec_refuses(name)) return std::nullopt;
        return std::string(name);
    }
    if (!shell_needs_quotes(name)) return std::string(name);
    std::string quoted = "'";
    for (char c : name) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string kespass_command(std::string_view name) {
    return "kespass " + std::string(name) + " H";
}

std::string back_command(std::string_view name, const Options& options) {
    std::string text = "back " + std::string(name) + " ";
    if (options.option_c) text += " C";
    if (options.option_s) text += " S";
    return text;
}

}  // namespace kesback
