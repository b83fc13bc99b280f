/*
 * Chooses the secret store at build time: the direct Secret Service store when
 * MIRVO_SECRET_SERVICE_STORE is defined, else QtKeychain's.
 */
#include "platform_secret_store.h"

#ifdef MIRVO_SECRET_SERVICE_STORE
#include "secret_service_store.h"
#else
#include "keychain_store.h"
#endif

namespace mirvo {

std::unique_ptr<SecretStore> makePlatformSecretStore(QString service)
{
#ifdef MIRVO_SECRET_SERVICE_STORE
    return std::make_unique<SecretServiceStore>(std::move(service));
#else
    return std::make_unique<KeychainStore>(std::move(service));
#endif
}

}
