#include "outbox.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace mirvo::server {

Outbox::Outbox(std::string directory, bool quiet)
    : m_directory(std::move(directory))
    , m_quiet(quiet)
{
}

std::string Outbox::send(const std::string &to, const std::string &subject, const std::string &body)
{
    const std::lock_guard lock(m_mutex);
    std::filesystem::create_directories(m_directory);
    const auto stamp
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    const std::filesystem::path path
        = std::filesystem::path(m_directory) / (std::to_string(stamp) + "-" + std::to_string(++m_sequence) + ".eml");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "To: " << to << "\r\n"
         << "Subject: " << subject << "\r\n"
         << "Content-Type: text/plain; charset=utf-8\r\n\r\n"
         << body << "\r\n";
    file.close();
    if (!file)
        throw std::runtime_error("cannot write e-mail file " + path.string());
    if (!m_quiet)
        std::cout << "Email γράφτηκε: " << path.string() << std::endl;
    return path.string();
}

} // namespace mirvo::server
