#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <utility>

#include "common/ascii.h"
#include "platform/dos_names.h"
#include "platform/file_system.h"
#include "platform/text_mode.h"

namespace platform {

using namespace file_system;

namespace {

// Closes a file when it goes out of scope, also when the program ends through a device
// error answered with Abort.
struct OpenFile {
    FileCalls& calls;
    FileHandle fd;
    ~OpenFile() {
        if (fd != kNoFile) calls.close(fd);
    }
};

// A temporary file that is removed again unless it has been renamed into place.
struct TempFile {
    FileCalls& calls;
    std::string path;
    FileHandle fd = kNoFile;
    bool placed = false;
    ~TempFile() {
        if (fd != kNoFile) calls.close(fd);
        if (!placed && !path.empty()) calls.unlink(path.c_str());
    }
};

// Temporary files of a target are named .<base>.<pid>-<n>.tmp, after the process that writes
// them; this is the part before the pid.
std::string temp_name_start(std::string_view base) {
    return "." + std::string(base) + ".";
}

// The process that made a temporary file whose name begins with start; 0 for a name of any
// other shape.
std::int64_t temp_file_owner(std::string_view name, std::string_view start) {
    auto digits = [](std::string_view s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), ascii::is_digit);
    };
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() < start.size() + kEnd.size() || !name.starts_with(start) ||
        !name.ends_with(kEnd))
        return 0;
    name = name.substr(start.size(), name.size() - start.size() - kEnd.size());
    std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || !digits(name.substr(0, dash)) ||
        !digits(name.substr(dash + 1)))
        return 0;
    std::int64_t pid = 0;
    if (std::from_chars(name.data(), name.data() + dash, pid).ec != std::errc{}) return 0;
    return pid;
}

// Removes the temporary files of base that saves left when their process was killed: those of
// processes that no longer run. A file of a running save (this process's own included), or one
// that will not go, stays.
void remove_orphans(FileCalls& calls, const std::string& dir, std::string_view base) {
    std::string start = temp_name_start(base);
    for (const std::string& name : names_in(dir)) {
        std::int64_t owner = temp_file_owner(name, start);
        if (owner > 0 && has_ended(owner)) calls.unlink(joined(dir, name).c_str());
    }
}

}  // namespace

std::uint64_t file_system::hash_of(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037u;
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash;
}

std::string error_text(int error) {
    if (error == kLockHeld) return "another program is changing it";
    return system_error_text(error);
}

bool is_device_error(int error) {
    switch (error) {
        case EIO:
        case ENXIO:
        case ENODEV:
        case kNoMedium:
        case EROFS:
            return true;
        default:
            return false;
    }
}

template <class Call>
auto Files::attempt(Call call) {
    for (;;) {
        auto result = call();
        if (result >= 0) return result;
        int error = errno;
        if (error == EINTR) continue;
        bool retry = is_device_error(error) && dos_ != nullptr && dos_->critical_error() == 1;
        errno = error;
        if (!retry) return result;
    }
}

std::optional<std::string> Files::path_of(std::string_view name) {
    if (const std::string* top = drives_.folder_of(name)) {
        // A drive's folder that is missing, or cannot be reached, is a drive without its
        // medium.
        auto ready = [&] {
            if (folder_is_there(*top)) return 0;
            errno = kNoMedium;
            return -1;
        };
        if (attempt(ready) != 0) return std::nullopt;
    }
    return dos_path(name, drives_);
}

FileHandle Files::open_for_reading(std::string_view name) {
    std::optional<std::string> path = path_of(name);
    if (!path) return kNoFile;
    // A FIFO of that name opens without waiting for a writer; it is refused below.
    OpenFile file{*calls_, attempt([&] { return calls_->open(path->c_str(), OpenFor::kReading); })};
    if (file.fd == kNoFile) return kNoFile;
    FileInfo info;
    if (info_of(file.fd, &info) != 0) return kNoFile;
    if (info.kind != FileInfo::kRegular) {
        errno = info.kind == FileInfo::kDirectory ? EISDIR : EINVAL;
        return kNoFile;
    }
    return std::exchange(file.fd, kNoFile);
}

std::optional<std::size_t> Files::read_text(std::string_view name, std::span<char> out,
                                            TextModeNotes* notes, int* read_error) {
    if (read_error != nullptr) *read_error = 0;
    OpenFile file{*calls_, open_for_reading(name)};
    if (file.fd == kNoFile) return std::nullopt;

    TextModeReader reader(out, notes);
    char chunk[4096];
    // Only a regular file opens for reading, so a read that goes on through CR bytes ends with
    // the file.
    while (!reader.ended()) {
        std::ptrdiff_t n = attempt([&] { return calls_->read(file.fd, chunk, sizeof chunk); });
        if (n < 0 && read_error != nullptr) *read_error = errno;
        if (n <= 0) break;
        reader.feed({chunk, static_cast<std::size_t>(n)});
    }
    return reader.size();
}

bool Files::opens_for_reading(std::string_view name) {
    OpenFile file{*calls_, open_for_reading(name)};
    return file.fd != kNoFile;
}

bool Files::exists(std::string_view name) {
    std::optional<std::string> path = path_of(name);
    if (!path) return false;
    FileInfo info;
    return attempt([&] { return calls_->stat(path->c_str(), &info); }) == 0 &&
           info.kind == FileInfo::kRegular;
}

Files::Outcome Files::replace_text(std::string_view name, std::string_view text) {
    std::optional<std::string> path = path_of(name);
    if (!path) return {Outcome::kNotCreated, errno};
    std::string target = follow_links(*path);
    if (target.empty()) return {Outcome::kNotCreated, ELOOP};

    FileInfo old;
    bool replacing = attempt([&] { return calls_->stat(target.c_str(), &old); }) == 0;
    if (replacing) {
        if (old.kind == FileInfo::kDirectory) return {Outcome::kNotCreated, EISDIR};
        if (old.kind != FileInfo::kRegular) return {Outcome::kNotCreated, EPERM};
        // A file the user may not write stays as it is, though its directory would allow the
        // rename.
        if (attempt([&] { return calls_->access_write(target.c_str()); }) != 0)
            return {Outcome::kNotCreated, errno};
    } else if (errno != ENOENT) {
        return {Outcome::kNotCreated, errno};
    }

    std::string bytes = to_file_bytes(text);
    std::optional<Outcome> outcome;
    // A rename would split a file of several links from its other names.
    if (!replacing || old.links == 1)
        outcome = replace_by_rename(target, replacing ? &old : nullptr, bytes);
    if (!outcome) outcome = write_in_place(target, bytes);
    if (outcome->stage == Outcome::kDone)
        remove_orphans(*calls_, directory_of(target), base_of(target));
    return *outcome;
}

std::optional<Files::Outcome> Files::replace_by_rename(const std::string& target,
                                                       const FileInfo* old,
                                                       std::string_view bytes) {
    // What makes an existing file go the other way: the system refuses the temporary file or
    // the rename (a folder the user may not write, a sticky folder, a file mounted on its own).
    auto refused = [old](int error) {
        return old != nullptr && (error == EACCES || error == EPERM || error == EBUSY);
    };
    std::string dir = directory_of(target);
    std::string base = base_of(target);
    TempFile temp{*calls_, {}};
    for (int n = 0;; ++n) {
        temp.path = joined(dir, temp_name_start(base) + std::to_string(process_id()) + "-" +
                                    std::to_string(n) + ".tmp");
        temp.fd = attempt([&] {
            return calls_->open(temp.path.c_str(),
                                old != nullptr ? OpenFor::kNewOwnFile : OpenFor::kNewFile);
        });
        if (temp.fd != kNoFile) break;
        int error = errno;
        temp.path.clear();
        if (refused(error)) return std::nullopt;
        if (error != EEXIST || n == 99) return Outcome{Outcome::kNotCreated, error};
    }
    // The new file must stand for the old one, as when root edits a user's file. Where the
    // system does not allow it, the file is written in place.
    if (old != nullptr && !give_what_old_has(temp.fd, *old)) return std::nullopt;

    if (int error = write_all(temp.fd, bytes); error != 0)
        return Outcome{Outcome::kNotWritten, error};
    if (attempt([&] { return calls_->flush(temp.fd); }) != 0)
        return Outcome{Outcome::kNotWritten, errno};
    // A close is never repeated: the descriptor is gone even when it reports an error.
    int closed = calls_->close(temp.fd);
    temp.fd = kNoFile;
    if (closed != 0) return Outcome{Outcome::kNotWritten, errno};
    if (attempt([&] { return calls_->rename(temp.path.c_str(), target.c_str()); }) != 0) {
        int error = errno;
        if (refused(error)) return std::nullopt;
        return Outcome{Outcome::kNotWritten, error};
    }
    temp.placed = true;
    sync_directory(dir);
    return Outcome{Outcome::kDone, 0};
}

Files::Outcome Files::write_in_place(const std::string& target, std::string_view bytes) {
    // Read as well as written, for the bytes held. A FIFO put in the file's place since the
    // check opens without waiting; it is refused below.
    OpenFile file{*calls_, attempt([&] { return calls_->open(target.c_str(), OpenFor::kUpdate); })};
    if (file.fd == kNoFile) return {Outcome::kNotCreated, errno};
    FileInfo info;
    if (info_of(file.fd, &info) != 0) return {Outcome::kNotCreated, errno};
    if (info.kind != FileInfo::kRegular) return {Outcome::kNotCreated, EPERM};
    if (info.size > kInPlaceMost) return {Outcome::kNotCreated, EFBIG};

    // Every byte the new text writes over or cuts off.
    std::string held(static_cast<std::size_t>(info.size), '\0');
    std::size_t got = 0;
    while (got < held.size()) {
        std::ptrdiff_t n =
            attempt([&] { return calls_->read(file.fd, held.data() + got, held.size() - got); });
        if (n < 0) return {Outcome::kNotCreated, errno};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    held.resize(got);

    int error = write_from_start(file.fd, bytes);
    if (error == 0) return {Outcome::kDone, 0};
    if (write_from_start(file.fd, held) != 0) return {Outcome::kDamaged, error};
    return {Outcome::kPutBack, error};
}

FileStamp Files::stamp(std::string_view name) {
    std::string path = dos_path(name, drives_);
    std::string target = follow_links(path);
    if (target.empty()) target = path;
    FileStamp stamp = stamp_of(target);
    stamp.place = absolute_place(target);
    return stamp;
}

int Files::write_all(FileHandle fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::ptrdiff_t n =
            attempt([&] { return calls_->write(fd, bytes.data() + done, bytes.size() - done); });
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int Files::write_from_start(FileHandle fd, std::string_view bytes) {
    if (seek_to_start(fd) != 0) return errno;
    if (int error = write_all(fd, bytes); error != 0) return error;
    auto length = static_cast<std::int64_t>(bytes.size());
    if (attempt([&] { return calls_->truncate(fd, length); }) != 0) return errno;
    if (attempt([&] { return calls_->flush(fd); }) != 0) return errno;
    return 0;
}

}  // namespace platform
