/*
 * Runs each keychain operation as one job: makeJob() prepares it, run() starts it and awaits its
 * end, and the caller then reads the job's error. A missing entry is an ordinary answer when
 * reading or removing; other errors become a SecureStoreException carrying the job's own text.
 */
#include "core/platform/keychain_secure_store.h"

#include "core/platform/secure_store_exception.h"

#include <qt6keychain/keychain.h>

#include <QCoro/QCoroSignal>

#include <memory>

namespace {

template<typename JobType>
std::unique_ptr<JobType> makeJob(const QString &service, const QString &key)
{
    auto job = std::make_unique<JobType>(service);
    // The unique_ptr owns the job: one that deleted itself on finishing would be freed twice, and
    // its error could not be read.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and returns once it has finished, whether it finishes at once or later.
QCoro::Task<> run(QKeychain::Job *job)
{
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    // A job may finish inside start(); awaiting its signal after that would never resume.
    if (!finished) {
        co_await qCoro(job, &QKeychain::Job::finished);
    }
}

SecureStoreException unavailable(const QKeychain::Job &job)
{
    return SecureStoreException(
        QStringLiteral("Le trousseau de mots de passe du système ne répond pas (%1) : la session ne peut pas être conservée")
            .arg(job.errorString()));
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : _service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(_service, key);
    co_await run(job.get());
    // No entry gives nullopt, which callers can tell from an empty text that was stored.
    if (job->error() == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    if (job->error() != QKeychain::NoError) {
        throw unavailable(*job);
    }
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError) {
        throw unavailable(*job);
    }
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(_service, key);
    co_await run(job.get());
    // Removing a key that is not there counts as done, so a removal can be repeated.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        throw unavailable(*job);
    }
}
