#include "module_http_transport.h"

#include <QLibrary>
#include <QtDebug>

namespace mirvo {

ModuleHttpTransport::ModuleHttpTransport(QString modulePath)
    : m_modulePath(std::move(modulePath))
{
}

// The module stays loaded for the rest of the run (QLibrary never unloads by itself), so the
// transport's code is still there when it is destroyed here.
ModuleHttpTransport::~ModuleHttpTransport() = default;

HttpTransport *ModuleHttpTransport::loaded()
{
    if (m_transport || m_failed)
        return m_transport.get();
    QLibrary module(m_modulePath);
    using Make = HttpTransport *(*)();
    const auto make = reinterpret_cast<Make>(module.resolve(kNetworkModuleEntry));
    if (!make) {
        m_failed = true;
        qCritical().noquote() << "The network module could not be loaded:" << module.errorString();
        return nullptr;
    }
    m_transport.reset(make());
    return m_transport.get();
}

QCoro::Task<TransportReply> ModuleHttpTransport::send(TransportRequest request, HttpTimeouts timeouts)
{
    HttpTransport *transport = loaded();
    if (!transport)
        co_return TransportReply{};
    co_return co_await transport->send(std::move(request), timeouts);
}

}
