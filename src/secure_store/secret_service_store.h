#pragma once

#include "secure_store.h"

namespace mirvo {

// The Secret Service on the session bus (the desktop's keyring), spoken to directly over
// D-Bus. The entries have the layout QtKeychain's Linux backend gives them (the attributes
// user = key, server = service name and type = plaintext), so values stored by earlier
// versions of the client are found, and QtKeychain finds ours.
class SecretServiceStore final : public SecretStore {
public:
    // busName is the Secret Service's well-known name; tests point it at a name nobody owns.
    explicit SecretServiceStore(QString service, QString busName = QStringLiteral("org.freedesktop.secrets"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
    QString m_busName;
};

}
