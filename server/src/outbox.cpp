/*
 * Delivers mail by writing each message as a separate .eml file into a private directory instead
 * of sending it. send checks the header values, then, under a mutex, names the file from the
 * millisecond clock and a per-instance sequence number. It writes headers and body with CRLF line
 * ends and returns the path.
 */
#include "outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace mirvo::server {

Outbox::Outbox(std::string directory, bool quiet)
    : m_directory(std::move(directory))
    , m_quiet(quiet)
{
}

namespace {

// A header value holding a line break would add headers or a body of its own.
void requireSingleLine(const std::string &value)
{
    if (value.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument("mail header value holds a line break");
}

// Mails hold sign-in links: readable by the server's own user only, whatever the umask.
void writePrivateFile(const std::filesystem::path &path, const std::string &content)
{
    // O_EXCL refuses an existing name, so no message overwrites another file or follows a symbolic
    // link already at that path.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw std::runtime_error("cannot create e-mail file " + path.string() + ": " + std::strerror(errno));
    // The mode given to open is reduced by the umask; fchmod sets it exactly.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // Loops over partial writes and retries after EINTR; a write of zero bytes or any other error
    // ends the loop as a failure.
    for (size_t done = 0; written && done < content.size();) {
        const ssize_t chunk = ::write(fd, content.data() + done, content.size() - done);
        if (chunk < 0 && errno == EINTR)
            continue;
        written = chunk > 0;
        done += written ? static_cast<size_t>(chunk) : 0;
    }
    written = ::close(fd) == 0 && written;
    if (!written)
        throw std::runtime_error("cannot write e-mail file " + path.string());
}

void createPrivateDirectory(const std::filesystem::path &directory)
{
    std::filesystem::create_directories(directory);
    // Permissions are replaced on the last directory only; parents made by create_directories keep
    // their default mode.
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

} // namespace

std::string Outbox::send(const std::string &to, const std::string &subject, const std::string &body)
{
    requireSingleLine(to);
    requireSingleLine(subject);
    const std::lock_guard lock(m_mutex);
    createPrivateDirectory(m_directory);
    const auto stamp
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    const std::filesystem::path path
        = std::filesystem::path(m_directory) / (std::to_string(stamp) + "-" + std::to_string(++m_sequence) + ".eml");
    writePrivateFile(path,
                     "To: " + to + "\r\nSubject: " + subject + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                         + body + "\r\n");
    if (!m_quiet)
        std::cout << "Email γράφτηκε: " << path.string() << std::endl;
    return path.string();
}

} // namespace mirvo::server
