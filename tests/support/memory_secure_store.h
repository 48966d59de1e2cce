#pragma once

#include "core/platform/secure_store.h"

#include <QMap>

// A session token store held in memory, for tests that do not exercise the system keyring.
class MemorySecureStore : public ISecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (!entries.contains(key)) {
            co_return std::nullopt;
        }
        co_return entries.value(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        entries.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        entries.remove(key);
        co_return;
    }

    QMap<QString, QString> entries;
};
