#pragma once

#include "secure_store.h"

namespace mirvo {

// The platform's own store through QtKeychain: Credential Manager on Windows, the
// Keychain on macOS, the Secret Service or KWallet on Linux. Entries live under one
// service name, one entry per key.
class KeychainStore final : public SecretStore {
public:
    explicit KeychainStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

}
