#pragma once

#include "core/api.h"
#include "core/token_store.h"
#include "network/qt_http_transport.h"
#include "secure_store/secure_store.h"
#include "support/fake_server.h"
#include "support/test_clock.h"

#include <memory>

namespace mirvo::test {

// What a client needs to talk to a fake server: the server itself (a test may stop it to
// play an unreachable one), the transport, an in-memory secure store, a clock the test
// drives, and the token store over them.
struct ClientFixture {
    std::unique_ptr<FakeServer> server = std::make_unique<FakeServer>();
    std::shared_ptr<HttpTransport> transport = std::make_shared<QtHttpTransport>();
    MemorySecretStore store;
    TestClock clock;
    TokenStore tokens{store, clock};

    std::shared_ptr<Api> makeApi(const QString &url, Api::SignOutCallback signOut = {}, HttpTimeouts timeouts = {})
    {
        return std::make_shared<Api>(url, transport, tokens, clock, std::move(signOut), timeouts);
    }
};

}
