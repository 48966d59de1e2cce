#include "core/network/api_client.h"

#include "core/network/api_error.h"
#include "core/platform/secure_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoro/QCoroNetworkReply>

namespace {

std::optional<QJsonValue> decodeBody(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty()) {
        return QJsonValue();
    }
    QJsonParseError error;
    // Wrapping the body lets a bare JSON value (a number, a text) decode as well as an object.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArrayLiteral("[") + bytes + QByteArrayLiteral("]"), &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        return std::nullopt;
    }
    return document.array().first();
}

} // namespace

ApiClient::ApiClient(std::shared_ptr<ISecureStore> tokenStore, QUrl baseUrl, QObject *parent)
    : QObject(parent), _tokenStore(std::move(tokenStore)), _baseUrl(std::move(baseUrl))
{
    _network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QUrl ApiClient::resolve(const QString &path) const
{
    QUrl url = _baseUrl;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/'))) {
        basePath.chop(1);
    }
    url.setPath(basePath + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
    return url;
}

QCoro::Task<ApiResponse> ApiClient::post(QString path, QJsonObject body)
{
    return send(QByteArrayLiteral("POST"), std::move(path), std::move(body));
}

QCoro::Task<ApiResponse> ApiClient::send(QByteArray method, QString path, QJsonObject body)
{
    const QNetworkRequest request = co_await _prepareRequest(std::move(path));
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    std::unique_ptr<QNetworkReply> reply(_network.sendCustomRequest(request, method, payload));
    co_await qCoro(reply.get()).waitForFinished();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        throw ApiError(reply->errorString(), std::nullopt);
    }
    const int statusCode = status.toInt();
    const std::optional<QJsonValue> decoded = decodeBody(reply->readAll());
    if (statusCode >= 200 && statusCode <= 299) {
        if (!decoded) {
            throw ApiError(QStringLiteral("Response body is not JSON"), std::nullopt);
        }
        co_return ApiResponse{statusCode, *decoded};
    }
    co_await _onError(statusCode);
    throw ApiError(QStringLiteral("HTTP status %1").arg(statusCode), ApiResponse{statusCode, decoded.value_or(QJsonValue())});
}

QCoro::Task<QNetworkRequest> ApiClient::_prepareRequest(QString path)
{
    QNetworkRequest request(resolve(path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    request.setTransferTimeout(int(_timeout.count()));
    const std::optional<QString> token = co_await _tokenStore->read(accessTokenKey);
    if (token && !token->isEmpty()) {
        request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8());
    }
    co_return request;
}

QCoro::Task<> ApiClient::_onError(int statusCode)
{
    if (statusCode != 401) {
        co_return;
    }
    try {
        co_await _tokenStore->remove(accessTokenKey);
    } catch (const std::exception &) {
        // The caller gets the back-end's answer; a store that cannot be reached holds no token.
    }
}
