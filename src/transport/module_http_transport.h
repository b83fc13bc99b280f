#pragma once

#include "transport/http_transport.h"

#include <QString>

#include <memory>

namespace mirvo {

// The name under which the network module hands out its transport.
inline constexpr const char *kNetworkModuleEntry = "mirvo_make_http_transport";

// The transport of the network module, loaded with the first request. Qt Network and the
// libraries under it (TLS, Kerberos, proxy discovery) cost about 1.5 MiB of resident memory
// as soon as they are mapped, and a window that starts signed out has no use for them until
// someone signs in. A module that cannot be loaded fails every request with
// HttpOutcome::Unknown and says why in the log, once.
class ModuleHttpTransport final : public HttpTransport {
public:
    explicit ModuleHttpTransport(QString modulePath);
    ~ModuleHttpTransport() override;

    QCoro::Task<TransportReply> send(TransportRequest request, HttpTimeouts timeouts) override;

private:
    HttpTransport *loaded();

    QString m_modulePath;
    std::unique_ptr<HttpTransport> m_transport;
    bool m_failed = false;
};

}
