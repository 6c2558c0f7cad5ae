// libFuzzer target for kesback's rules: any bytes, split at NUL bytes into a drawing name and
// option words, must give the flags the option letters ask for, the two commands with the name
// as one word and no empty word, and a refusal by the command interpreter exactly for the names
// that hold a control character or one of < > | & ^ " %.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kesback/commands.h"
#include "kesback/options.h"

namespace {

bool any_word_holds(const std::vector<std::string_view>& words, const char* letters) {
    for (std::string_view word : words) {
        if (word.find_first_of(letters) != std::string_view::npos) return true;
    }
    return false;
}

bool refused(std::string_view name) {
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (std::iscntrl(byte) || (byte != 0 && std::strchr("<>|&^\"%", byte) != nullptr)) {
            return true;
        }
    }
    return false;
}

void check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> argv;
    while (true) {
        std::size_t end = bytes.find('\0');
        argv.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    std::string name(argv[0]);
    std::vector<std::string_view> words(argv.begin() + 1, argv.end());

    kesback::Options o = kesback::read_options(words);
    check(o.option_c == any_word_holds(words, "cC"));
    check(o.option_s == any_word_holds(words, "sS"));
    check(o.skip_kespass == any_word_holds(words, "nNsS"));

    check(kesback::interpreter_refuses(name) == refused(name));

    std::vector<kesback::Command> commands = kesback::commands_for(name, o);
    check(commands.size() == (o.skip_kespass ? 1u : 2u));
    if (!o.skip_kespass) {
        check(commands[0].words == std::vector<std::string>{"kespass", name, "H"});
        check(commands[0].text == "kespass " + name + " H");
    }
    const kesback::Command& back = commands.back();
    std::vector<std::string> letters;
    if (o.option_c) letters.push_back("C");
    if (o.option_s) letters.push_back("S");
    check(back.words.size() == 2 + letters.size());
    check(back.words[0] == "back" && back.words[1] == name);
    check(std::vector<std::string>(back.words.begin() + 2, back.words.end()) == letters);

    // The command line is "back %s " and a blank and a letter for each letter word.
    std::string text = "back " + name + " ";
    for (const std::string& letter : letters) text += " " + letter;
    check(back.text == text);
    return 0;
}
