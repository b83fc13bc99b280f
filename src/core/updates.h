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
    QString windows; // the download address offered to the user
    QString notes;

    static LatestRelease fromJson(const Json &object);
};

struct UpdateInfo {
    LatestRelease latest;
};

inline constexpr HttpTimeouts kUpdateCheckTimeouts{std::chrono::seconds(6), std::chrono::seconds(6)};

// Asks the server for its newest release and yields it when its build number is higher
// than ours. Any failure simply means that no update is offered.
QCoro::Task<std::optional<UpdateInfo>> checkForUpdate(QNetworkAccessManager &network, QString serverUrl,
                                                      QString ownBuildNumber,
                                                      HttpTimeouts timeouts = kUpdateCheckTimeouts);

}
