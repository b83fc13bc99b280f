#include "updates.h"

namespace mirvo {
namespace {

QString textOf(const Json &value)
{
    if (value.is_null())
        return {};
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

qint64 wholeNumberOf(const QString &text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? number : 0;
}

QString member(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() ? QString() : textOf(*it);
}

}

LatestRelease LatestRelease::fromJson(const Json &object)
{
    return {member(object, "version"), wholeNumberOf(member(object, "build")), member(object, "windows"),
            member(object, "notes")};
}

QCoro::Task<std::optional<UpdateInfo>> checkForUpdate(QNetworkAccessManager &network, QString serverUrl,
                                                      QString ownBuildNumber, HttpTimeouts timeouts)
{
    // A named request: GCC 12 destroys a temporary argument of a co_awaited call twice.
    HttpRequest request{"GET", serverUrl + QStringLiteral("/downloads/latest.json"), {}, {}, {}};
    const HttpResponse response = co_await sendHttp(network, std::move(request), timeouts);
    if (!response.succeeded() || !response.body.is_object())
        co_return std::nullopt;
    const LatestRelease latest = LatestRelease::fromJson(response.body);
    if (wholeNumberOf(ownBuildNumber) >= latest.build)
        co_return std::nullopt;
    co_return UpdateInfo{latest};
}

}
