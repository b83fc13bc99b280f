#pragma once

#include "secure_store.h"

#include <memory>

namespace mirvo {

// The secure store this platform offers, holding its entries under the service name.
std::unique_ptr<SecretStore> makePlatformSecretStore(QString service);

}
