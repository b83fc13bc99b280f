#include "qt_http_transport.h"

#include "platform/completion.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace mirvo {
namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        reply->disconnect();
        reply->deleteLater();
    }
};

QNetworkRequest buildRequest(const TransportRequest &request)
{
    QNetworkRequest result(request.url);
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

// Qt says that a request went out only when it has a body (requestSent), so the connection
// of a GET or of a DELETE without body cannot be timed on the request itself. A plain
// connection to the same host and port, made first, stands in for it: once that is made the
// server is reachable, and from then on only silence counts against the request.
// Yields none once reached, else how the attempt failed.
QCoro::Task<std::optional<HttpOutcome>> unreachable(QUrl url, std::chrono::milliseconds limit)
{
    const bool secure = url.scheme() == QLatin1String("https");
    std::optional<HttpOutcome> failure;
    Completion settled;
    QTimer timer;
    timer.setSingleShot(true);
    QTcpSocket socket;
    const auto settle = [&](std::optional<HttpOutcome> outcome) {
        failure = outcome;
        timer.stop();
        socket.disconnect();
        settled.complete();
    };
    QObject::connect(&socket, &QTcpSocket::connected, &settled, [&] { settle(std::nullopt); });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &settled, [&] { settle(HttpOutcome::ConnectionError); });
    QObject::connect(&timer, &QTimer::timeout, &settled, [&] { settle(HttpOutcome::ConnectTimeout); });
    timer.start(limit);
    socket.connectToHost(url.host(), quint16(url.port(secure ? 443 : 80)));
    co_await settled.wait();
    socket.abort();
    co_return failure;
}

}

QtHttpTransport::QtHttpTransport()
    : m_network(std::make_unique<QNetworkAccessManager>())
{
}

QtHttpTransport::~QtHttpTransport() = default;

// The caller keeps the transport alive until the request ends (sendHttp holds it).
QCoro::Task<TransportReply> QtHttpTransport::send(TransportRequest request, HttpTimeouts timeouts)
{
    const QNetworkRequest networkRequest = buildRequest(request);
    if (const auto failure = co_await unreachable(networkRequest.url(), timeouts.connect)) {
        TransportReply failed;
        failed.outcome = *failure;
        co_return failed;
    }

    // Declared before the reply, so the reply (and the connections that use these) goes first.
    bool timedOut = false;
    QTimer silence;
    silence.setSingleShot(true);

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(
        m_network->sendCustomRequest(networkRequest, request.method, request.body.value_or(QByteArray())));

    QObject::connect(&silence, &QTimer::timeout, reply.get(), [&] {
        timedOut = true;
        reply->abort();
    });
    // Anything that moves, in either direction, shows that the exchange is alive.
    const auto alive = [&] { silence.start(timeouts.receive); };
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &silence, alive);
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &silence, alive);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &silence, alive);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &silence, alive);
    silence.start(timeouts.receive);

    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    silence.stop();

    TransportReply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        result.outcome = HttpOutcome::ReceiveTimeout;
    } else if (status.isValid()) {
        result.outcome = HttpOutcome::Answered;
        result.status = status.toInt();
        result.body = reply->readAll();
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    } else {
        result.outcome = failureKind(reply->error());
    }
    co_return result;
}

}
