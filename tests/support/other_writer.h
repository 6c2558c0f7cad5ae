// For tests: the lock of a configuration file held as another copy of the programs holds it
// while it changes the file (the file's own lock, or, while there is no file, the one that the
// writers of a new file share), on every system.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/files.h"

namespace support {

class OtherWriter {
public:
    explicit OtherWriter(const std::string& name) : lock_(files_.lock_for_change(name)) {
        EXPECT_TRUE(lock_ && lock_->holds()) << name;
    }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    void release() { lock_.reset(); }

private:
    platform::Files files_;
    std::optional<platform::FileLock> lock_;
};

}  // namespace support
