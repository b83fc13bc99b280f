#pragma once

#include "options.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace mirvo::server {

// A sliding window per key (endpoint group and client address).
class RateLimiter {
public:
    explicit RateLimiter(RateLimit limit);

    // Counts the attempt; false when the key has used up its window.
    bool allow(const std::string &key, std::int64_t now);
    // The keys with attempts in their window; the others are forgotten.
    size_t keyCount();

private:
    void forgetIdleKeys(std::int64_t now);

    RateLimit m_limit;
    std::int64_t m_nextSweep = 0;
    std::mutex m_mutex;
    std::map<std::string, std::deque<std::int64_t>> m_hits;
};

} // namespace mirvo::server
