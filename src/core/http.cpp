#include "http.h"

#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace mirvo {
namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        reply->disconnect();
        reply->deleteLater();
    }
};

QNetworkRequest buildRequest(const HttpRequest &request)
{
    QUrl url(request.url);
    if (!request.query.isEmpty()) {
        QUrlQuery query;
        query.setQueryItems(request.query);
        url.setQuery(query);
    }
    QNetworkRequest result(url);
    result.setRawHeader("accept", "application/json");
    if (request.body)
        result.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!request.authorization.isEmpty())
        result.setRawHeader("authorization", request.authorization);
    return result;
}

HttpOutcome failureKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpOutcome::ConnectionError;
    case QNetworkReply::OperationCanceledError:
        return HttpOutcome::Cancelled;
    default:
        return HttpOutcome::Unknown;
    }
}

Json decodeBody(const QByteArray &bytes, const QByteArray &contentType)
{
    if (bytes.isEmpty())
        return nullptr;
    if (contentType.contains("json")) {
        Json parsed = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!parsed.is_discarded())
            return parsed;
    }
    return bytes.toStdString();
}

}

QCoro::Task<HttpResponse> sendHttp(QNetworkAccessManager &network, HttpRequest request, HttpTimeouts timeouts)
{
    // Declared before the reply, so the reply (and the connections that use these) goes first.
    HttpOutcome timedOut = HttpOutcome::Answered;
    bool sent = false;
    QTimer timer;
    timer.setSingleShot(true);

    const QByteArray payload = request.body ? QByteArray::fromStdString(request.body->dump()) : QByteArray();
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        network.sendCustomRequest(buildRequest(request), request.method, payload));

    QObject::connect(&timer, &QTimer::timeout, reply.get(), [&] {
        timedOut = sent ? HttpOutcome::ReceiveTimeout : HttpOutcome::ConnectTimeout;
        reply->abort();
    });
    // Once the request is out the connection stands: from then on only the answer can be late.
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &timer, [&] {
        sent = true;
        timer.start(timeouts.receive);
    });
    const auto keepWaiting = [&] {
        if (sent)
            timer.start(timeouts.receive);
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &timer, keepWaiting);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &timer, keepWaiting);
    timer.start(timeouts.connect);

    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    timer.stop();

    HttpResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut != HttpOutcome::Answered) {
        response.outcome = timedOut;
    } else if (status.isValid()) {
        response.outcome = HttpOutcome::Answered;
        response.status = status.toInt();
        response.body = decodeBody(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
    } else {
        response.outcome = failureKind(reply->error());
    }
    co_return response;
}

}
