#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

#include <optional>

// A key and a self-signed certificate made by openssl for a test server, valid for the given
// host name or address.
struct TestCertificate {
    static std::optional<TestCertificate> make(const QString &host);

    // The server side of TLS with this key and certificate.
    QSslConfiguration serverConfiguration() const;

    QSslKey key;
    QSslCertificate certificate;
};
