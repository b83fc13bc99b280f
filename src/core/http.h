#pragma once

#include "core/json_document.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace mirvo {

using QueryParams = QList<QPair<QString, QString>>;

struct HttpTimeouts {
    // Longest wait for a connection to the server, for every method.
    std::chrono::milliseconds connect{10'000};
    // Longest silence once the server is reached, until the whole answer is in.
    std::chrono::milliseconds receive{20'000};
};

struct HttpRequest {
    QByteArray method;
    QString url;
    QueryParams query;
    std::optional<Json> body;
    QByteArray authorization;
};

// How a request ended. QNetworkReply reports our own time-outs and a cancellation
// alike, so the transport tells them apart itself.
enum class HttpOutcome {
    Answered, // the server answered, with any status
    ConnectTimeout,
    ReceiveTimeout,
    ConnectionError, // the server could not be reached
    Cancelled,
    Unknown, // anything else, a broken TLS handshake for instance
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Unknown;
    int status = 0;
    // Decoded JSON when the answer says it is JSON, else the text; null when empty.
    JsonDocument body;

    bool succeeded() const { return outcome == HttpOutcome::Answered && status >= 200 && status <= 299; }
};

// Sends one request with JSON in and out and the given time-outs. Never throws for a
// failed request: the outcome says how it ended.
QCoro::Task<HttpResponse> sendHttp(QNetworkAccessManager &network, HttpRequest request, HttpTimeouts timeouts);

}
