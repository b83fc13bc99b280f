#pragma once

#include "secure_store/secure_store.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace mirvo::test {

// An in-memory secure store that, like the platform's, answers only after a turn of the
// event loop, so that other work can run between a caller's writes.
class DeferredSecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await nextTurn();
        co_return co_await m_values.read(std::move(key));
    }

    QCoro::Task<> write(QString key, QString value) override
    {
        co_await nextTurn();
        co_await m_values.write(std::move(key), std::move(value));
    }

    QCoro::Task<> remove(QString key) override
    {
        co_await nextTurn();
        co_await m_values.remove(std::move(key));
    }

    const QHash<QString, QString> &values() const { return m_values.values(); }

private:
    static QCoro::Task<> nextTurn() { co_await QCoro::sleepFor(std::chrono::milliseconds(0)); }

    MemorySecretStore m_values;
};

}
