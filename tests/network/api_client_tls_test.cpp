#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "support/blocking_wait.h"
#include "support/memory_secure_store.h"
#include "support/scripted_http_server.h"
#include "test_certificate.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

namespace {

// The process's default TLS settings trust a made-up authority for the time of a test, the way
// a machine trusts its own; the client reads its authorities from there.
class ApiClientTls : public ::testing::Test {
protected:
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(_systemDefault); }

    void trust(const QSslCertificate &certificate)
    {
        QSslConfiguration trusting = _systemDefault;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    // Serves https with a certificate made for `certifiedHost`, trusted; the log-in's outcome.
    bool loginSucceeds(const QString &certifiedHost, ScriptedHttpServer &server)
    {
        const std::optional<TestCertificate> certificate = TestCertificate::make(certifiedHost);
        if (!certificate) {
            ADD_FAILURE() << "openssl could not make a certificate";
            return false;
        }
        const QSslConfiguration tls = certificate->serverConfiguration();
        if (!server.start(&tls)) {
            ADD_FAILURE() << "the server could not listen";
            return false;
        }
        trust(certificate->certificate);
        server.reply(200, R"({"access_token":"t"})");
        ApiClient api(std::make_shared<MemorySecureStore>(), server.url());
        try {
            return blockingWait(api.post(QStringLiteral("/auth/login"), {})).statusCode == 200;
        } catch (const ApiError &) {
            return false;
        }
    }

private:
    QSslConfiguration _systemDefault = QSslConfiguration::defaultConfiguration();
};

TEST_F(ApiClientTls, TalksToAServerWhoseCertificateIsTrustedForItsAddress)
{
    ScriptedHttpServer server;
    EXPECT_TRUE(loginSucceeds(QStringLiteral("127.0.0.1"), server));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, "/auth/login");
}

// A trusted certificate made for another host does not do: the name is checked too.
TEST_F(ApiClientTls, RefusesATrustedCertificateMadeForAnotherHost)
{
    ScriptedHttpServer server;
    EXPECT_FALSE(loginSucceeds(QStringLiteral("elsewhere.test"), server));
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
