#pragma once

#include "core/platform/secure_store.h"

// The session token store over the system's credential store (Secret Service on Linux,
// Keychain on macOS). It never falls back to a plain file: when no credential store answers,
// every operation raises SecureStoreException.
class KeychainSecureStore : public ISecureStore {
public:
    static inline const QString defaultService = QStringLiteral("tarvelo");

    explicit KeychainSecureStore(QString service = defaultService);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString _service;
};
