#include "network/qt_http_transport.h"

#include <QtGlobal>

// The one entry point of the network module (see ModuleHttpTransport). The caller owns the
// transport.
extern "C" Q_DECL_EXPORT mirvo::HttpTransport *mirvo_make_http_transport()
{
    return new mirvo::QtHttpTransport();
}
