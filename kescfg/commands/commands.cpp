#include "kescfg/commands/commands.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "common/ascii.h"
#include "kescfg/config/config_text.h"
#include "kescfg/config/value_rules.h"
#include "kescfg/config_file/config_file.h"
#include "kescfg/config_file/config_name.h"
#include "kescfg/config_file/save_failures.h"
#include "platform/locale_text.h"

namespace kescfg {

namespace {

// A configuration file as a load sees it.
struct LoadedFile {
    std::string name;   // the configuration name and ".CFG"
    std::string shown;  // the name as messages show it
    int error = 0;      // errno of a file that did not open; ENOENT for one that is not there
    ParamValues values;
    ReadNotes notes;
};

// A file that fails while it is read counts as one that cannot be read.
void load(LoadedFile& file, platform::Files& files) {
    if (!read_config_file(files, file.name, file.values, {.notes = &file.notes}))
        file.error = errno;
}

void sort_by_line(std::vector<Finding>& found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

// What a save would lose of the file: the lines a load ignores or cuts, and the text it does not
// read. In the order of the lines, the texts in the locale's characters.
std::vector<Finding> losses(const LoadedFile& file, platform::Charset charset) {
    std::vector<Finding> found = file.notes.report.findings;
    // They quote the file, in code page 437.
    for (Finding& f : found) f.text = platform::to_locale_text(f.text, charset);
    for (std::size_t line : file.notes.text_mode.cr_lines)
        found.push_back({line, "a CR byte inside the line, which a load drops"});
    if (file.notes.text_mode.ctrl_z_line != 0) {
        found.push_back({file.notes.text_mode.ctrl_z_line,
                         "text after the byte 26 (Ctrl-Z), which ends what a load reads"});
    }
    if (file.notes.text_mode.cut_line != 0) {
        found.push_back(
            {file.notes.text_mode.cut_line, "text past the " + std::to_string(kConfigTextLimit) +
                                                "th character, where a load stops reading"});
    }
    sort_by_line(found);
    return found;
}

// Of a name that did not open with the error: the drive and its folder, when the name is on a
// mapped drive whose folder is missing, which the files report as a missing medium. Empty for
// any other failure.
std::string missing_drive(int error, std::string_view name, const platform::Files& files,
                          platform::Charset charset) {
    return error == platform::kNoMedium ? files.drives().missing_folder_text(name, charset) : "";
}

// Nothing when the printer driver that the value of "PRINT=" names opens, as the screen tests it;
// else the text of its warning.
std::string driver_missing(std::string_view print, platform::Files& files,
                           platform::Charset charset) {
    if (files.opens_for_reading(print)) return {};
    std::string drive = missing_drive(errno, print, files, charset);
    return "PRINT: the driver file " + platform::to_locale_text(print, charset) + " is not found" +
           (drive.empty() ? "" : ": " + drive);
}

// The values that a screen would refuse or warn of, on the lines that gave them.
std::vector<Finding> value_findings(const LoadedFile& file, platform::Files& files,
                                    platform::Charset charset) {
    auto shown = [&](std::string_view text) { return platform::to_locale_text(text, charset); };
    std::vector<Finding> found;
    for (std::size_t i = 0; i < kParamCount; ++i) {
        auto p = static_cast<Param>(i);
        std::string_view value = file.values.get(p);
        if (value.empty()) continue;
        std::size_t line = file.notes.report.value_line[i];
        std::string prefix = std::string(key_name(p)) + ": ";
        if (std::string why = refusal(p, value); !why.empty()) {
            found.push_back({line, prefix + shown(why)});
        } else if (p == Param::kPrint) {
            // The screen stores the value and warns: a finding that refuses nothing.
            if (std::string missing = driver_missing(value, files, charset); !missing.empty())
                found.push_back({line, "warning: " + missing, true});
        }
        if (std::string lack = warning(p, value); !lack.empty())
            found.push_back({line, "warning: " + prefix + shown(lack), true});
    }
    return found;
}

// The findings as FILE:LINE: lines.
std::string file_lines(const LoadedFile& file, const std::vector<Finding>& found) {
    std::string text;
    for (const Finding& f : found)
        text += file.shown + ":" + std::to_string(f.line) + ": " + f.text + "\n";
    return text;
}

ModeResult file_error(const LoadedFile& file, int error, const platform::Files& files,
                      platform::Charset charset, std::string_view more = "") {
    std::string why = missing_drive(error, file.name, files, charset);
    if (why.empty()) why = platform::escape_controls(platform::error_text(error), charset);
    return {kFileError, "", "kescfg: " + file.shown + ": " + why + std::string(more) + "\n"};
}

// A save that failed, or the lock for it that could not be taken.
ModeResult save_error(const LoadedFile& file, platform::Files::Outcome failed,
                      const platform::Files& files, platform::Charset charset) {
    return file_error(file, failed.error, files, charset,
                      save_failure_text(failed.stage).mode_text);
}

ModeResult list(const LoadedFile& file, platform::Charset charset) {
    ModeResult result;
    for (std::size_t i = 0; i < kParamCount; ++i) {
        std::string_view value = file.values.get(i);
        if (value.empty()) continue;
        result.out += param_table[i].key;
        result.out += platform::to_locale_text(value, charset) + "\n";
    }
    return result;
}

ModeResult get(const LoadedFile& file, Param key, platform::Charset charset) {
    std::string_view value = file.values.get(key);
    if (value.empty()) return {kRefused, "", ""};
    return {kDone, platform::to_locale_text(value, charset) + "\n", ""};
}

ModeResult check(const LoadedFile& file, platform::Files& files, platform::Charset charset) {
    std::vector<Finding> found = losses(file, charset);
    std::vector<Finding> values = value_findings(file, files, charset);
    found.insert(found.end(), values.begin(), values.end());
    sort_by_line(found);
    bool refused =
        std::any_of(found.begin(), found.end(), [](const Finding& f) { return !f.warning; });
    return {refused ? kRefused : kDone, file_lines(file, found), ""};
}

// Sets the values as the screens would store them, all or none, and saves the file.
ModeResult set(LoadedFile& file, const Command& command, platform::Files& files,
               platform::Charset charset) {
    auto shown = [&](std::string_view text) { return platform::to_locale_text(text, charset); };
    ModeResult result;
    ParamValues values = file.values;
    for (const Assignment& a : command.assignments) {
        std::string prefix = "kescfg: " + std::string(key_name(a.param)) + ": ";
        platform::CodePageText typed = platform::from_locale_text(a.value, charset);
        std::string why = typed.fault.empty() ? std::string() : "it holds " + typed.fault;
        // Every letter comes out as a capital, as the line editor makes it.
        for (char& c : typed.bytes) c = ascii::to_upper(c);
        if (why.empty() && !typed.bytes.empty()) why = shown(refusal(a.param, typed.bytes));
        if (!why.empty()) {
            result.err += prefix + why + "\n";
            continue;
        }
        values[a.param].assign(typed.bytes);
    }
    std::vector<Finding> lost = losses(file, charset);
    if (!lost.empty() && !command.force) {
        result.err += "kescfg: " + file.shown +
                      ": a save would lose what a load does not take (--force saves anyway):\n" +
                      file_lines(file, lost);
    }
    if (!result.err.empty()) {
        result.status = kRefused;
        result.err += "kescfg: nothing written\n";
        return result;
    }

    platform::Files::Outcome outcome = write_config_file(files, file.name, values);
    if (outcome.stage != platform::Files::Outcome::kDone)
        return save_error(file, outcome, files, charset);
    if (file.error == ENOENT) result.err += "kescfg: created " + file.shown + "\n";
    for (const Assignment& a : command.assignments) {
        std::string_view value = values.get(a.param);
        if (value.empty()) continue;
        if (a.param == Param::kPrint) {
            if (std::string missing = driver_missing(value, files, charset); !missing.empty())
                result.err += "kescfg: warning: " + missing + "\n";
        }
        if (std::string lack = warning(a.param, value); !lack.empty()) {
            result.err +=
                "kescfg: warning: " + std::string(key_name(a.param)) + ": " + shown(lack) + "\n";
        }
    }
    return result;
}

}  // namespace

ModeResult refuse_command_line(const ParsedCommand& parsed) {
    std::string err = "kescfg: " + parsed.error + "\n";
    if (parsed.unknown_key) {
        err += "The keys are:\n" + key_list() + "\n";
    } else {
        err += kUsage;
        err += "Try 'kescfg --help' for more.\n";
    }
    return {kBadUsage, "", err};
}

ModeResult run_mode(const Command& command, platform::Files& files, platform::Charset charset) {
    LoadedFile file;
    std::string_view name = without_cfg_extension(command.name.value_or(kDefaultName));
    std::optional<std::string> file_name = config_file_name(name);
    // A name too long to open is still named in full in its message.
    file.name = file_name.value_or(std::string(name) + std::string(kExtension));
    file.shown = platform::escape_controls(file.name, charset);
    if (!file_name) return file_error(file, ENAMETOOLONG, files, charset);
    // A change holds the file's lock from its read to the end of its write, so that the --sets
    // of several scripts follow one another and none saves over values it did not read.
    // Reading alone never waits.
    std::optional<platform::FileLock> lock;
    if (command.mode == Mode::kSet) {
        lock = lock_config_file(files, file.name);
        if (!lock) return save_error(file, lock_failure(errno), files, charset);
    }
    load(file, files);
    if (file.error != 0 && !(command.mode == Mode::kSet && file.error == ENOENT))
        return file_error(file, file.error, files, charset);

    switch (command.mode) {
        case Mode::kList:
            return list(file, charset);
        case Mode::kGet:
            return get(file, command.key, charset);
        case Mode::kCheck:
            return check(file, files, charset);
        case Mode::kSet:
            return set(file, command, files, charset);
    }
    return {};
}

}  // namespace kescfg
