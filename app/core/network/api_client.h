#pragma once

#include "core/network/api_response.h"
#include "core/network/outgoing_http_request.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

class ISecureStore;

// The configured HTTP client of the back-end: JSON bodies, default headers, the session token
// as bearer token on every request, and the token dropped when the back-end answers 401.
// Certificates of https addresses are always verified; nothing is retried or followed. Each call
// goes through an HttpExchange of its own, so every answer, whatever its status, is read within
// the size limit.
class ApiClient : public QObject {
    Q_OBJECT
public:
    static constexpr auto defaultTimeout = std::chrono::seconds(10);
    static inline const QString accessTokenKey = QStringLiteral("access_token");
    // No answer of the back-end comes near this; reading stops past it.
    static constexpr qint64 maxResponseBytes = 1024 * 1024;
    static inline const QString responseTooLargeMessage = QStringLiteral("Reponse du serveur trop volumineuse");

    ApiClient(std::shared_ptr<ISecureStore> tokenStore, QUrl baseUrl, QObject *parent = nullptr);

    // Raises ApiError when the call does not succeed (status outside 200 to 299, no connection,
    // time-out, undecodable body); errors of the token store pass out unchanged.
    QCoro::Task<ApiResponse> post(QString path, QJsonObject body);
    QCoro::Task<ApiResponse> send(QByteArray method, QString path, QJsonObject body);

    // Without any progress for this long, the connection or the wait for the answer is given up.
    // The same limit bounds the connection and every wait for data.
    void setTimeout(std::chrono::milliseconds timeout) { _timeout = timeout; }
    std::chrono::milliseconds timeout() const { return _timeout; }

    QUrl baseUrl() const { return _baseUrl; }
    QUrl resolve(const QString &path) const;

private:
    QCoro::Task<OutgoingHttpRequest> _prepareRequest(QByteArray method, QString path, QJsonObject body);
    QCoro::Task<> _onError(int statusCode);

    std::shared_ptr<ISecureStore> _tokenStore;
    QUrl _baseUrl;
    std::chrono::milliseconds _timeout = defaultTimeout;
};
