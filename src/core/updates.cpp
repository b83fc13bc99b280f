/*
 * Fetches /downloads/latest.json from the server, reads it leniently into a LatestRelease, and
 * offers it only when its build number is higher than the client's own.
 */
#include "updates.h"

namespace mirvo {
namespace {

// Base-10 parse; empty, non-numeric or out-of-range text reads as 0.
qint64 wholeNumberOf(const QString &text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? number : 0;
}

}

LatestRelease LatestRelease::fromJson(JsonValue object)
{
    const RecordReader release(object, "LatestRelease");
    // Every member is optional: an absent or null one becomes empty text, and `build` may arrive
    // as a number or as a text.
    return {release.textFormOr("version", {}), wholeNumberOf(release.textFormOr("build", {})),
            release.textFormOr("windows", {}), release.textFormOr("linux", {}),
            release.textFormOr("macos", {}),   release.textFormOr("notes", {})};
}

QString LatestRelease::downloadUrl() const
{
#if defined(Q_OS_WIN)
    return windows;
#elif defined(Q_OS_MACOS)
    return macosUrl;
#else
    return linuxUrl;
#endif
}

QCoro::Task<std::optional<UpdateInfo>> checkForUpdate(std::shared_ptr<HttpTransport> transport, QString serverUrl,
                                                      QString ownBuildNumber, HttpTimeouts timeouts)
{
    // Named: see the coroutine rule in platform/completion.h.
    HttpRequest request{"GET", serverUrl + QStringLiteral("/downloads/latest.json"), {}, {}, {}};
    const HttpResponse response = co_await sendHttp(transport, std::move(request), timeouts);
    // The object check comes first because RecordReader throws on anything else, and here a
    // failure must only mean no update.
    if (!response.succeeded() || !response.body.root().isObject())
        co_return std::nullopt;
    const LatestRelease latest = LatestRelease::fromJson(response.body.root());
    // Equal builds offer nothing; an unreadable own build number counts as 0.
    if (wholeNumberOf(ownBuildNumber) >= latest.build)
        co_return std::nullopt;
    co_return UpdateInfo{latest};
}

}
