#include "core/network/api_client.h"

#include "core/network/api_error.h"
#include "core/network/bounded_reply_body.h"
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

// A reply is deleted from the event loop, never inside the signal that resumed its reader.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

ApiClient::ApiClient(std::shared_ptr<ISecureStore> tokenStore, QUrl baseUrl, QObject *parent)
    : QObject(parent), _tokenStore(std::move(tokenStore)), _baseUrl(std::move(baseUrl))
{
    // A redirect is an answer like any other: following it would send the credentials, or take
    // the token, of a host other than the back-end.
    _network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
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
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(_network.sendCustomRequest(request, method, payload));
    BoundedReplyBody replyBody(reply.get(), maxResponseBytes);
    co_await qCoro(reply.get()).waitForFinished();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray bytes = replyBody.take(); // also reads what is left, which may pass the limit
    if (replyBody.exceeded()) {
        if (status.isValid()) {
            co_await _onError(status.toInt());
        }
        throw ApiError(QStringLiteral("Response body over %1 bytes").arg(maxResponseBytes), std::nullopt, responseTooLargeMessage);
    }
    if (!status.isValid()) {
        throw ApiError(reply->errorString(), std::nullopt);
    }
    const int statusCode = status.toInt();
    const std::optional<QJsonValue> decoded = decodeBody(bytes);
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
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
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
