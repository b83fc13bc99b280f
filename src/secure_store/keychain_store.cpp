/*
 * Runs each secure-store operation as a QtKeychain job for the service name and key, waits on its
 * finished signal, and turns any error except a missing entry into a SecretStoreError.
 */
#include "keychain_store.h"

#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace mirvo {
namespace {

template<typename Job>
std::unique_ptr<Job> makeJob(const QString &service, const QString &key)
{
    auto job = std::make_unique<Job>(service);
    // The unique_ptr owns the job, which is still read after finished, so the job must not delete
    // itself.
    job->setAutoDelete(false);
    job->setKey(key);
    return job;
}

QCoro::Task<> finish(QKeychain::Job &job, const char *what)
{
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    // A missing entry is not a failure: read reports it as none, and removing an absent key
    // succeeds.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        throw SecretStoreError(std::string(what) + ": " + job.errorString().toStdString());
}

}

KeychainStore::KeychainStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainStore::read(QString key)
{
    const auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await finish(*job, "reading from the secure store failed");
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    co_return job->textData();
}

QCoro::Task<> KeychainStore::write(QString key, QString value)
{
    const auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await finish(*job, "writing to the secure store failed");
}

QCoro::Task<> KeychainStore::remove(QString key)
{
    const auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await finish(*job, "deleting from the secure store failed");
}

}
