#include "rate_limiter.h"

namespace mirvo::server {

RateLimiter::RateLimiter(RateLimit limit)
    : m_limit(limit)
{
}

bool RateLimiter::allow(const std::string &key, std::int64_t now)
{
    const std::lock_guard lock(m_mutex);
    auto &hits = m_hits[key];
    while (!hits.empty() && hits.front() <= now - m_limit.windowSeconds)
        hits.pop_front();
    if (hits.size() >= static_cast<size_t>(m_limit.requests))
        return false;
    hits.push_back(now);
    return true;
}

} // namespace mirvo::server
