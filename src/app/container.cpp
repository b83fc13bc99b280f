#include "container.h"

namespace mirvo {

Container::Container(ContainerOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_secretStore(std::move(m_options.secretStore))
    , m_clock(std::move(m_options.clock))
{
}

Container::~Container() = default;

ServerUrl &Container::serverUrl()
{
    if (!m_serverUrl) {
        m_serverUrl = std::make_unique<ServerUrl>(*m_secretStore, m_options.defaultServerUrl);
        connect(m_serverUrl.get(), &ServerUrl::changed, this, &Container::onServerUrlChanged);
    }
    return *m_serverUrl;
}

TokenStore &Container::tokens()
{
    if (!m_tokens)
        m_tokens = std::make_unique<TokenStore>(*m_secretStore, *m_clock);
    return *m_tokens;
}

std::shared_ptr<Api> Container::api()
{
    if (!m_api) {
        QPointer<Container> self = this;
        m_api = std::make_shared<Api>(
            serverUrl().value(), m_options.transport, tokens(), *m_clock,
            [self] {
                if (self)
                    emit self->signedOutByServer();
            },
            m_options.apiTimeouts);
    }
    return m_api;
}

Query<std::optional<UpdateInfo>> &Container::update()
{
    if (!m_update) {
        m_update = std::make_unique<Query<std::optional<UpdateInfo>>>(
            *m_clock, [this]() -> QCoro::Task<std::optional<UpdateInfo>> {
                QPointer<Container> self = this;
                try {
                    co_await serverUrl().ready();
                } catch (const SecretStoreError &) {
                    // The default address is as good a place to ask as any.
                }
                if (!self)
                    co_return std::nullopt;
                co_return co_await checkForUpdate(m_options.transport, serverUrl().value(), m_options.buildNumber,
                                                  m_options.updateTimeouts);
            });
    }
    return *m_update;
}

AuthController &Container::auth()
{
    if (!m_auth) {
        m_auth = std::make_unique<AuthController>([this] { return api(); }, tokens(), serverUrl(), m_authListenable);
        connect(this, &Container::signedOutByServer, m_auth.get(), &AuthController::markSignedOut);
        connect(m_auth.get(), &AuthController::stateChanged, this, &Container::onAuthStateChanged);
    }
    return *m_auth;
}

Router &Container::router()
{
    if (!m_router)
        m_router = std::make_unique<Router>();
    return *m_router;
}

void Container::onAuthStateChanged(const AuthState &state)
{
    if (!m_queries)
        return;
    // Held before they are dropped: a dropped query that is still watched would otherwise
    // ask at once, for nobody, and its refusal would end whichever session came next.
    const bool signedOut = state.status == AuthStatus::signedOut;
    m_queries->setHeld(signedOut);
    // Nothing fetched for one user may be shown to the next.
    if (signedOut)
        dropUserData();
}

DataQueries &Container::queries()
{
    if (!m_queries) {
        m_queries = std::make_unique<DataQueries>(*m_clock, [this] { return api(); });
        m_queries->setHeld(m_auth && m_auth->state().status == AuthStatus::signedOut);
    }
    return *m_queries;
}

Repo &Container::repo()
{
    if (!m_repo)
        m_repo = std::make_unique<Repo>([this] { return api(); }, queries());
    return *m_repo;
}

void Container::dropUserData()
{
    if (m_queries)
        m_queries->resetAll();
}

void Container::onServerUrlChanged()
{
    // Requests under way finish on the old client; the next caller gets a new one.
    m_api.reset();
    // Data from the old server must not be shown as the new one's.
    dropUserData();
    if (m_update)
        m_update->reset();
}

}
