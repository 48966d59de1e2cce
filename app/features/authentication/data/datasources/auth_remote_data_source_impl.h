/*
 * Declares the back-end calls made over a shared ApiClient, which stays alive as long as this
 * object; the answers are not stored here.
 */
#pragma once

#include "features/authentication/data/datasources/auth_remote_data_source.h"

#include <memory>

class ApiClient;

class AuthRemoteDataSourceImpl : public AuthRemoteDataSource {
public:
    explicit AuthRemoteDataSourceImpl(std::shared_ptr<ApiClient> client);

    QCoro::Task<QJsonObject> login(QString username, QString password) override;
    QCoro::Task<QJsonObject> registerUser(QString username, QString password, qint64 companyId) override;

private:
    std::shared_ptr<ApiClient> _client;
};
