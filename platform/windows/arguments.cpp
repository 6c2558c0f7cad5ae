/*
 * Takes the program's words from the UTF-16 command line instead of argv and converts each to the
 * locale's charset, stopping with a fault at the first that does not convert whole.
 */
#include "platform/arguments.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/charset.h"
#include "platform/locale_text.h"
#include "platform/windows/wide_text.h"

namespace platform {

Arguments program_arguments(int /*argc*/, char** /*argv*/) {
    const Charset charset = Charset::from_locale();
    Arguments args;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) {
        args.fault = "the command line cannot be read";
        return args;
    }
    for (int i = 1; i < count; ++i) {
        NarrowText word = from_wide(words[i], charset);
        if (!word.whole) {
            // A fault comes with no words, not even those converted before it.
            args.words.clear();
            args.fault = "the argument '" + escape_controls(word.text, charset) +
                         "' holds a character that code page " +
                         std::to_string(code_page_of(charset)) + " lacks";
            // Leaves the loop but not the function, as the words must still be freed below.
            break;
        }
        args.words.push_back(word.text);
    }
    LocalFree(words);
    return args;
}

}  // namespace platform
