/*
 * Keeps a deque of attempt times for each key and allows an attempt only while fewer than
 * `requests` of them fall in the last `windowSeconds`. One mutex guards the map and the sweep
 * time, and every call to allow may first sweep idle keys.
 */
#include "rate_limiter.h"

namespace mirvo::server {

RateLimiter::RateLimiter(RateLimit limit)
    : m_limit(limit)
{
}

bool RateLimiter::allow(const std::string &key, std::int64_t now)
{
    const std::lock_guard lock(m_mutex);
    forgetIdleKeys(now);
    auto &hits = m_hits[key];
    // An attempt exactly `windowSeconds` old has already left the window. With a 60-second window,
    // a hit at 100 is dropped once now reaches 160.
    while (!hits.empty() && hits.front() <= now - m_limit.windowSeconds)
        hits.pop_front();
    if (hits.size() >= static_cast<size_t>(m_limit.requests))
        return false;
    hits.push_back(now);
    return true;
}

size_t RateLimiter::keyCount()
{
    const std::lock_guard lock(m_mutex);
    return m_hits.size();
}

// Once a window, so that every address ever seen does not stay in memory for good.
void RateLimiter::forgetIdleKeys(std::int64_t now)
{
    if (now < m_nextSweep)
        return;
    m_nextSweep = now + m_limit.windowSeconds;
    std::erase_if(m_hits, [&](const auto &entry) {
        return entry.second.empty() || entry.second.back() <= now - m_limit.windowSeconds;
    });
}

} // namespace mirvo::server
