#include "core/network/api_client.h"

#include "core/network/api_error.h"
#include "core/network/http_exchange.h"
#include "core/platform/secure_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <QCoro/QCoroSignal>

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

// An exchange is deleted from the event loop, never inside the signal that resumed its reader.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

ApiClient::ApiClient(std::shared_ptr<ISecureStore> tokenStore, QUrl baseUrl, QObject *parent)
    : QObject(parent), _tokenStore(std::move(tokenStore)), _baseUrl(std::move(baseUrl))
{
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

// A redirect is an answer like any other: following it would send the credentials, or take the
// token, of a host other than the back-end.
QCoro::Task<ApiResponse> ApiClient::send(QByteArray method, QString path, QJsonObject body)
{
    OutgoingHttpRequest request = co_await _prepareRequest(std::move(method), std::move(path), std::move(body));
    const std::unique_ptr<HttpExchange, DeleteLater> exchange(new HttpExchange(std::move(request), _timeout, maxResponseBytes));
    auto finished = qCoro(exchange.get(), &HttpExchange::finished);
    exchange->start();
    co_await finished;

    const std::optional<int> status = exchange->statusCode();
    if (exchange->error() == HttpExchange::Error::TooLarge) {
        if (status) {
            co_await _onError(*status);
        }
        throw ApiError(exchange->errorString(), std::nullopt, responseTooLargeMessage);
    }
    // The exchange's own French text ("Le serveur ne répond plus", "Connexion au serveur
    // impossible : ...") says more to the user than a call's generic failure.
    if (exchange->error() != HttpExchange::Error::None) {
        throw ApiError(exchange->errorString(), std::nullopt, exchange->errorString());
    }
    const int statusCode = *status;
    const std::optional<QJsonValue> decoded = decodeBody(exchange->takeBody());
    if (statusCode >= 200 && statusCode <= 299) {
        if (!decoded) {
            throw ApiError(QStringLiteral("Response body is not JSON"), std::nullopt);
        }
        co_return ApiResponse{statusCode, *decoded};
    }
    co_await _onError(statusCode);
    throw ApiError(QStringLiteral("HTTP status %1").arg(statusCode), ApiResponse{statusCode, decoded.value_or(QJsonValue())});
}

QCoro::Task<OutgoingHttpRequest> ApiClient::_prepareRequest(QByteArray method, QString path, QJsonObject body)
{
    OutgoingHttpRequest request{std::move(method), resolve(path), {}, QJsonDocument(body).toJson(QJsonDocument::Compact)};
    request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
                       {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}};
    const std::optional<QString> token = co_await _tokenStore->read(accessTokenKey);
    if (token && !token->isEmpty()) {
        request.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8()});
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
