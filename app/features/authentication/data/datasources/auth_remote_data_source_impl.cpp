/*
 * Sends the two authentication calls through ApiClient and translates their failures. An ApiError
 * thrown by the client becomes a ServerException whose text messageOf chooses. The calls differ in
 * what they accept: login needs status 200 or 201 and an object as body, while registerUser asks
 * for neither.
 */
#include "features/authentication/data/datasources/auth_remote_data_source_impl.h"

#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/server_exception.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString loginFailed = QStringLiteral("Erreur lors de la connexion");
const QString registrationFailed = QStringLiteral("Erreur lors de l'inscription");

// The message the client gave for the user; otherwise the member "message" of an error answer's
// body (its text form when it is not a text), or the call's default message.
QString messageOf(const ApiError &error, const QString &fallback)
{
    if (error.userMessage()) {
        return *error.userMessage();
    }
    if (!error.response() || !error.response()->body.isObject()) {
        return fallback;
    }
    const QJsonObject body = error.response()->body.toObject();
    // Tells a missing member, which gives the default message, from one that is null, which gives
    // the text "null".
    if (!body.contains(QStringLiteral("message"))) {
        return fallback;
    }
    const QJsonValue message = body.value(QStringLiteral("message"));
    // QJsonValue::toString() is empty for anything but a text, so each type is converted by hand:
    // the array ["a","b"] is shown as that compact JSON.
    switch (message.type()) {
    case QJsonValue::String:
        return message.toString();
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return message.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Six significant digits at most: 404 gives "404", but 1234567 gives "1.23457e+06".
        return QString::number(message.toDouble());
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(message.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(message.toArray()).toJson(QJsonDocument::Compact));
    default:
        return fallback;
    }
}

// The caller supplies the message, so the error names the call that failed.
QJsonObject objectOf(const ApiResponse &response, const QString &whenNotObject)
{
    if (!response.body.isObject()) {
        throw ServerException(whenNotObject);
    }
    return response.body.toObject();
}

} // namespace

AuthRemoteDataSourceImpl::AuthRemoteDataSourceImpl(std::shared_ptr<ApiClient> client) : _client(std::move(client)) {}

QCoro::Task<QJsonObject> AuthRemoteDataSourceImpl::login(QString username, QString password)
{
    const QJsonObject body{{QStringLiteral("username"), username}, {QStringLiteral("password"), password}};
    // Declared before the try block because the checks after it still need the answer.
    ApiResponse response;
    try {
        response = co_await _client->post(QStringLiteral("/auth/login"), body);
    } catch (const ApiError &error) {
        throw ServerException(messageOf(error, loginFailed));
    }
    // Catches answers that raised no ApiError but are still not a log-in, such as a 204.
    if (response.statusCode != 200 && response.statusCode != 201) {
        throw ServerException(QStringLiteral("Échec de la connexion"));
    }
    co_return objectOf(response, loginFailed);
}

QCoro::Task<QJsonObject> AuthRemoteDataSourceImpl::registerUser(QString username, QString password, qint64 companyId)
{
    const QJsonObject body{{QStringLiteral("username"), username},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("company_id"), companyId}};
    ApiResponse response;
    try {
        response = co_await _client->post(QStringLiteral("/auth/register"), body);
    } catch (const ApiError &error) {
        throw ServerException(messageOf(error, registrationFailed));
    }
    // A body that is not an object gives an empty object rather than an error, since the
    // registration has gone through without an ApiError.
    co_return response.body.isObject() ? response.body.toObject() : QJsonObject();
}
