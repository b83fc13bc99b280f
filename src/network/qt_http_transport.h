#pragma once

#include "transport/http_transport.h"

#include <memory>

class QNetworkAccessManager;

namespace mirvo {

// The transport over Qt Network. The network module hands one out to the program; tests,
// the gallery and the benchmarks link it directly.
class QtHttpTransport final : public HttpTransport {
public:
    QtHttpTransport();
    ~QtHttpTransport() override;

    QCoro::Task<TransportReply> send(TransportRequest request, HttpTimeouts timeouts) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
};

}
