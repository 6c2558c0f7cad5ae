// For the fuzz targets: the character set an input is read in, picked by its first byte, so that
// the fuzzer tries each of them.
#pragma once

#include <cstdint>

#include "platform/charset.h"

inline platform::Charset charset_of(std::uint8_t first) {
    constexpr platform::Charset::Kind kKinds[] = {platform::Charset::Kind::kOther,
                                                  platform::Charset::Kind::kUtf8,
                                                  platform::Charset::Kind::kAscii};
    return platform::Charset(kKinds[first % 3]);
}
