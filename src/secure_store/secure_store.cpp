/*
 * Keeps values in a QHash for one run. Each operation first checks the failing switch and throws
 * SecretStoreError while it is set; otherwise it reads, inserts or removes before the task
 * completes.
 */
#include "secure_store.h"

namespace mirvo {

void MemorySecretStore::throwIfFailing() const
{
    if (m_failing)
        throw SecretStoreError("the secure store is not available");
}

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key)
{
    throwIfFailing();
    const auto it = m_values.constFind(key);
    co_return it == m_values.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> MemorySecretStore::write(QString key, QString value)
{
    throwIfFailing();
    // Inserting under an existing key replaces the earlier value.
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecretStore::remove(QString key)
{
    throwIfFailing();
    m_values.remove(key);
    co_return;
}

}
