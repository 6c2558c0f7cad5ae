// The reliability campaigns: each runs a bounded count of random trials from a fixed seed, so
// that CI is quick and a failure can be replayed. KES_TRIALS and KES_SEED run one longer or from
// another seed; every campaign prints its figures in one line.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "tests/support/read_file.h"

namespace reliability {

inline constexpr std::uint64_t kDefaultSeed = 20261222;

// The bundled example configuration, which the campaigns start from.
inline std::string example_config() {
    return support::read_file(EXAMPLE_CONFIG);
}

inline std::uint64_t campaign_seed() {
    const char* s = std::getenv("KES_SEED");
    return s && *s ? std::strtoull(s, nullptr, 10) : kDefaultSeed;
}

// The count of trials: KES_TRIALS when set, else the count CI runs.
inline long campaign_trials(long in_ci) {
    const char* s = std::getenv("KES_TRIALS");
    long n = s && *s ? std::strtol(s, nullptr, 10) : 0;
    return n > 0 ? n : in_ci;
}

// Times a campaign and prints its figures when it ends: its name, seed, trials, failures,
// seconds, and whatever else it counted.
class Campaign {
public:
    Campaign(std::string name, long in_ci)
        : name_(std::move(name)), seed_(campaign_seed()), trials_(campaign_trials(in_ci)) {
        std::printf("[campaign] %s seed=%llu trials=%ld\n", name_.c_str(),
                    static_cast<unsigned long long>(seed_), trials_);
        std::fflush(stdout);
    }
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;
    ~Campaign() {
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::printf("[campaign] %s seed=%llu trials=%ld failures=%ld seconds=%.2f%s\n",
                    name_.c_str(), static_cast<unsigned long long>(seed_), trials_, failures,
                    seconds, extra.c_str());
        std::fflush(stdout);
    }

    std::uint64_t seed() const { return seed_; }
    long trials() const { return trials_; }

    long failures = 0;
    std::string extra;  // more figures, as " name=value" pairs

private:
    std::string name_;
    std::uint64_t seed_;
    long trials_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace reliability
