#pragma once

#include <QByteArray>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace mirvo {

struct HttpTimeouts {
    // Longest wait for a connection to the server, for every method.
    std::chrono::milliseconds connect{10'000};
    // Longest silence once the server is reached, until the whole answer is in.
    std::chrono::milliseconds receive{20'000};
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

// One request as it goes on the wire: the URL carries the query, the body is JSON text.
struct TransportRequest {
    QByteArray method;
    QUrl url;
    std::optional<QByteArray> body;
    QByteArray authorization;
};

struct TransportReply {
    HttpOutcome outcome = HttpOutcome::Unknown;
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// Carries requests to the server and brings back the bytes of the answer. It knows nothing
// of JSON: the API client encodes and decodes, so that the transport, and the network stack
// behind it, can live in a module of its own that is loaded only when the first request goes
// out (see ModuleHttpTransport).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Never throws for a failed request: the outcome says how it ended.
    virtual QCoro::Task<TransportReply> send(TransportRequest request, HttpTimeouts timeouts) = 0;
};

}
