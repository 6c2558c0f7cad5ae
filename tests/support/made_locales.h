// For tests: locales made with localedef into a folder of their own and found through LOCPATH,
// so that a test needs neither root nor the locale installed (localedef's sources come with the
// Debian package locales); and a locale set for as long as a test needs it.
#pragma once

#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "tests/support/run_to_end.h"
#include "tests/support/temp_folder.h"

namespace support {

class MadeLocales {
public:
    // Makes each locale from its source locale and charmap, named as both with a dot between
    // (en_US and ISO-8859-1 give en_US.ISO-8859-1). Throws std::runtime_error with what
    // localedef said when one cannot be made.
    explicit MadeLocales(std::initializer_list<std::pair<std::string, std::string>> sources) {
        for (const auto& [source, charmap] : sources) {
            Run run;
            run.argv = {"/bin/sh", "-c",    "localedef -i \"$0\" -f \"$1\" \"$2\" 2>&1",
                        source,    charmap, folder() + "/" + source + "." + charmap};
            run.env = environment_without({});
            run.stdout_to_pipe = true;
            Ended ended = run_to_end(run);
            if (ended.exit_code() != 0) {
                throw std::runtime_error(
                    "localedef cannot make " + source + "." + charmap +
                    " (the Debian package locales gives its sources): " + ended.out);
            }
        }
    }

    // The folder for LOCPATH.
    std::string folder() const { return folder_.path().string(); }

private:
    TempFolder folder_{"kes-locales"};
};

// While it lives, the environment names the locale (LC_ALL, and LOCPATH the folder when one is
// given) and LC_CTYPE is set from the environment, as a program does at its start. Afterwards
// both are as they were. Throws std::runtime_error when the locale cannot be set.
class LocaleInUse {
public:
    explicit LocaleInUse(const std::string& name, const std::string& locpath = "")
        : old_ctype_(std::setlocale(LC_CTYPE, nullptr)),
          old_lc_all_(variable("LC_ALL")),
          old_locpath_(variable("LOCPATH")) {
        set_variable("LC_ALL", name);
        set_variable("LOCPATH", locpath.empty() ? old_locpath_ : locpath);
        if (std::setlocale(LC_CTYPE, "") == nullptr) {
            restore();
            throw std::runtime_error("the locale " + name + " cannot be set");
        }
    }
    ~LocaleInUse() { restore(); }
    LocaleInUse(const LocaleInUse&) = delete;
    LocaleInUse& operator=(const LocaleInUse&) = delete;

private:
    static std::optional<std::string> variable(const char* name) {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return value;
    }
    static void set_variable(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    void restore() {
        set_variable("LC_ALL", old_lc_all_);
        set_variable("LOCPATH", old_locpath_);
        std::setlocale(LC_CTYPE, old_ctype_.c_str());
    }

    std::string old_ctype_;
    std::optional<std::string> old_lc_all_;
    std::optional<std::string> old_locpath_;
};

}  // namespace support
