#pragma once

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace mirvo {

// A read, write or delete that the platform's secure store refused.
class SecretStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text values under text keys in the platform's secure store. Every operation either
// completes or throws SecretStoreError; none of them waits forever.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing a key that is not there is not an error.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// Keeps the values in memory for one run: tests, and the gallery's fixtures.
class MemorySecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // While set, every operation fails as a broken platform store would.
    void setFailing(bool failing) { m_failing = failing; }
    const QHash<QString, QString> &values() const { return m_values; }

private:
    void throwIfFailing() const;

    QHash<QString, QString> m_values;
    bool m_failing = false;
};

}
