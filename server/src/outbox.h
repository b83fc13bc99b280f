#pragma once

#include <mutex>
#include <string>

namespace mirvo::server {

// Stands in for a mail server: every message becomes a file in one directory.
class Outbox {
public:
    Outbox(std::string directory, bool quiet);

    // Writes the message and returns the file's path.
    std::string send(const std::string &to, const std::string &subject, const std::string &body);

    const std::string &directory() const { return m_directory; }

private:
    std::string m_directory;
    bool m_quiet;
    std::mutex m_mutex;
    unsigned m_sequence = 0;
};

} // namespace mirvo::server
