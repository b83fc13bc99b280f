#pragma once

#include "core/json_document.h"
#include "transport/http_transport.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mirvo {

using QueryParams = QList<QPair<QString, QString>>;

struct HttpRequest {
    QByteArray method;
    QString url;
    QueryParams query;
    std::optional<Json> body;
    QByteArray authorization;
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Unknown;
    int status = 0;
    // Decoded JSON when the answer says it is JSON, else the text; null when empty.
    JsonDocument body;

    bool succeeded() const { return outcome == HttpOutcome::Answered && status >= 200 && status <= 299; }
};

// Sends one request with JSON in and out over the transport, which it keeps alive until the
// answer is in, with the given time-outs. Never throws for a failed request: the outcome says
// how it ended.
QCoro::Task<HttpResponse> sendHttp(std::shared_ptr<HttpTransport> transport, HttpRequest request,
                                   HttpTimeouts timeouts);

}
