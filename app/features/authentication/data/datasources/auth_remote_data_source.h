#pragma once

#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The back-end's two authentication calls. Both raise ServerException with the message to show
// when the call does not succeed.
class AuthRemoteDataSource {
public:
    virtual ~AuthRemoteDataSource() = default;

    // The decoded log-in answer: "access_token" and "user".
    virtual QCoro::Task<QJsonObject> login(QString username, QString password) = 0;
    // Registers an account; the answer's content is not used by the caller.
    virtual QCoro::Task<QJsonObject> registerUser(QString username, QString password, qint64 companyId) = 0;
};
