#pragma once

#include "core/http.h"
#include "core/record_reader.h"

#include <QString>

#include <optional>

namespace mirvo {

// What the server publishes in /downloads/latest.json.
struct LatestRelease {
    QString version;
    qint64 build = 0;
    // The download address of the release for each desktop system, read from the members
    // `windows`, `linux` and `macos` (`linux` itself is a predefined macro in GNU mode).
    QString windows;
    QString linuxUrl;
    QString macosUrl;
    QString notes;

    static LatestRelease fromJson(JsonValue object);

    // The address for the system this client runs on; empty when the release has none, and
    // then nothing is offered for download (a Windows installer is no use on Linux).
    QString downloadUrl() const;
};

struct UpdateInfo {
    LatestRelease latest;
};

inline constexpr HttpTimeouts kUpdateCheckTimeouts{std::chrono::seconds(6), std::chrono::seconds(6)};

// Asks the server for its newest release and yields it when its build number is higher
// than ours. Any failure simply means that no update is offered.
QCoro::Task<std::optional<UpdateInfo>> checkForUpdate(std::shared_ptr<HttpTransport> transport, QString serverUrl,
                                                      QString ownBuildNumber,
                                                      HttpTimeouts timeouts = kUpdateCheckTimeouts);

}
