#include "kesback/commands.h"

namespace kesback {
namespace {

// A letter for back: a word of its own, and a blank and the letter on the command line.
void append_letter(Command& back, char letter) {
    back.words.emplace_back(1, letter);
    back.text += ' ';
    back.text += letter;
}

}  // namespace

std::vector<Command> commands_for(std::string_view name, const Options& options) {
    const std::string drawing(name);
    std::vector<Command> commands;
    if (!options.skip_kespass) {
        commands.push_back({{"kespass", drawing, "H"}, "kespass " + drawing + " H"});
    }
    Command back{{"back", drawing}, "back " + drawing + " "};
    if (options.option_c) append_letter(back, 'C');
    if (options.option_s) append_letter(back, 'S');
    commands.push_back(back);
    return commands;
}

bool interpreter_refuses(std::string_view name) {
    constexpr std::string_view kActive = "<>|&^\"%";
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || kActive.find(c) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace kesback
