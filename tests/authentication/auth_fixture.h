#pragma once

#include "core/database/app_database.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "support/memory_secure_store.h"
#include "support/scripted_http_server.h"

#include <QJsonValue>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class ApiClient;
class ISecureStore;

// The whole session chain on real parts: a database file in a temporary folder, a scripted
// back-end on 127.0.0.1 and the HTTP client; the token store is in memory unless a test gives one.
class AuthFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void build(std::shared_ptr<ISecureStore> tokenStore, QUrl backendUrl = {});
    // Answers every log-in with this token and user.
    void answerLogin(const QString &username, const QJsonValue &role, const QJsonValue &companyId = QJsonValue::Undefined);
    QList<User> users();
    // Every state the holder publishes from now on, by index of its kind.
    void recordStates();

    QTemporaryDir dir;
    ScriptedHttpServer backend;
    std::shared_ptr<MemorySecureStore> memoryStore = std::make_shared<MemorySecureStore>();
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ApiClient> client;
    std::shared_ptr<AuthCubit> cubit;
    QList<AuthState> states;
};
