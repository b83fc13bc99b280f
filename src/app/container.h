#pragma once

#include "auth/auth_controller.h"
#include "core/api.h"
#include "core/server_url.h"
#include "core/token_store.h"
#include "core/updates.h"
#include "data/queries.h"
#include "data/repo.h"
#include "platform/clock.h"
#include "platform/query.h"
#include "platform/router.h"
#include "secure_store/secure_store.h"

#include <QObject>

#include <memory>

namespace mirvo {

// What varies between a real run, a test and the gallery.
struct ContainerOptions {
    std::unique_ptr<SecretStore> secretStore;
    // Shared by every API client and update check, and kept by each request under way.
    std::shared_ptr<HttpTransport> transport;
    std::unique_ptr<Clock> clock;
    QString defaultServerUrl;
    QString buildNumber;
    HttpTimeouts apiTimeouts;
    HttpTimeouts updateTimeouts = kUpdateCheckTimeouts;
};

// The one owner of the run's shared objects. Each is created on first use; the API
// client follows the server address, and every cached query follows the API client.
class Container : public QObject {
    Q_OBJECT
public:
    explicit Container(ContainerOptions options, QObject *parent = nullptr);
    ~Container() override;

    Clock &clock() { return *m_clock; }
    SecretStore &secretStore() { return *m_secretStore; }

    ServerUrl &serverUrl();
    TokenStore &tokens();
    // The client for the current address. Callers take it anew for every call; requests
    // already under way finish on the instance that started them.
    std::shared_ptr<Api> api();
    // Never in the error state: a failed check means no update is offered.
    Query<std::optional<UpdateInfo>> &update();
    // The session controller; its first use starts restoring the session.
    AuthController &auth();
    AuthListenable &authListenable() { return m_authListenable; }
    // The cached queries of the signed-in user's data, and the one way to change it.
    DataQueries &queries();
    Repo &repo();
    // The window's navigation, created once; the application root installs its table.
    Router &router();

signals:
    // The API client reported that the server no longer accepts the session.
    void signedOutByServer();

private:
    void onServerUrlChanged();
    void onAuthStateChanged(const AuthState &state);
    void dropUserData();

    ContainerOptions m_options;
    std::unique_ptr<SecretStore> m_secretStore;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<ServerUrl> m_serverUrl;
    std::unique_ptr<TokenStore> m_tokens;
    std::shared_ptr<Api> m_api;
    std::unique_ptr<Query<std::optional<UpdateInfo>>> m_update;
    AuthListenable m_authListenable;
    std::unique_ptr<AuthController> m_auth;
    std::unique_ptr<DataQueries> m_queries;
    std::unique_ptr<Repo> m_repo;
    std::unique_ptr<Router> m_router;
};

}
