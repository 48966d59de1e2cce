/*
 * Makes a key and certificate for a TLS test server by running the openssl program. Both files go
 * to a temporary directory that is deleted when make() returns, so they are read into memory
 * before that.
 */
#include "test_certificate.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::optional<TestCertificate> TestCertificate::make(const QString &host)
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString altName = (QHostAddress(host).isNull() ? QStringLiteral("DNS:") : QStringLiteral("IP:")) + host;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=") + host,
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + altName, QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), cert});
    // The wait also fails when openssl cannot be started, so a machine without it gets an empty
    // result.
    if (!openssl.waitForFinished(120000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        return std::nullopt;
    }
    TestCertificate made{QSslKey(readFile(key), QSsl::Ec), QSslCertificate(readFile(cert))};
    // A file that could not be read arrives as empty bytes and shows up here as a null key or
    // certificate.
    if (made.key.isNull() || made.certificate.isNull()) {
        return std::nullopt;
    }
    return made;
}

QSslConfiguration TestCertificate::serverConfiguration() const
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPrivateKey(key);
    tls.setLocalCertificate(certificate);
    return tls;
}
