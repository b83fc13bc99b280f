/*
 * Converts between the client's HttpRequest and HttpResponse and the transport's request and
 * reply. sendHttp encodes the request, awaits the transport, and decodes a body only when the
 * request was answered: as JSON when the content type names JSON and the bytes parse, and
 * otherwise as the raw bytes kept as a text value.
 */
#include "http.h"

#include <QUrlQuery>

namespace mirvo {
namespace {

TransportRequest encode(const HttpRequest &request)
{
    QUrl url(request.url);
    if (!request.query.isEmpty()) {
        QUrlQuery query;
        query.setQueryItems(request.query);
        // Replaces any query the url text already carried; with no items, the url keeps its own
        // query.
        url.setQuery(query);
    }
    TransportRequest encoded{request.method, url, std::nullopt, request.authorization};
    if (request.body)
        encoded.body = QByteArray::fromStdString(request.body->dump());
    return encoded;
}

JsonDocument decodeBody(const QByteArray &bytes, const QByteArray &contentType)
{
    if (bytes.isEmpty())
        return JsonDocument();
    // A body labelled JSON that does not parse falls through to the text form instead of failing.
    if (contentType.contains("json")) {
        if (std::optional<JsonDocument> parsed = JsonDocument::parse(bytes))
            return std::move(*parsed);
    }
    return JsonDocument(bytes.toStdString());
}

}

QCoro::Task<HttpResponse> sendHttp(std::shared_ptr<HttpTransport> transport, HttpRequest request, HttpTimeouts timeouts)
{
    TransportRequest encoded = encode(request);
    const TransportReply reply = co_await transport->send(std::move(encoded), timeouts);
    HttpResponse response;
    response.outcome = reply.outcome;
    response.status = reply.status;
    if (reply.outcome == HttpOutcome::Answered)
        response.body = decodeBody(reply.body, reply.contentType);
    co_return response;
}

}
