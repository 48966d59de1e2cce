/*
 * Exercises ApiClient over loopback sockets: a test scripts an answer in ScriptedHttpServer, runs
 * a post to its end with blockingWait, then checks both what the caller received and what the
 * server recorded. Failures arrive as ApiError, whose optional response separates an HTTP refusal
 * from a call that produced no usable answer. The token store is shared between test and client,
 * so a test can plant a token beforehand and see afterwards whether it survived. The body-size
 * cases also measure this process's peak memory, which makes the order of serving, resetting and
 * measuring matter.
 */
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/server_exception.h"
#include "features/authentication/data/datasources/auth_remote_data_source_impl.h"
#include "support/blocking_wait.h"
#include "support/memory_secure_store.h"
#include "support/scripted_http_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSslKey>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <ostream>

namespace {

// GoogleTest builds a new fixture for each test, so recorded requests and stored tokens do not
// leak from one test to the next.
class ApiClientTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test goes on to use the URL of a server that
    // is not listening.
    void SetUp() override { ASSERT_TRUE(server.start()); }

    ScriptedHttpServer server;
    // Held by shared_ptr because the client receives the same store: entries inserted by a test
    // are the ones the client reads, and removals by the client are visible here.
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
};

TEST_F(ApiClientTest, SendsJsonWithDefaultHeadersAndNoAuthorizationWithoutToken)
{
    ApiClient api(store, server.url());
    server.reply(200, R"({"ok":true})");
    const ApiResponse response = blockingWait(api.post(QStringLiteral("/auth/login"), {{QStringLiteral("a"), 1}}));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_TRUE(response.body.toObject().value(QStringLiteral("ok")).toBool());

    // This has to stop the test when it fails, because first() must not be called on an empty
    // list.
    ASSERT_EQ(server.requests().size(), 1);
    const auto &request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/auth/login");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    EXPECT_EQ(request.headers.value("accept"), "application/json");
    EXPECT_FALSE(request.headers.contains("authorization"));
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object().value(QStringLiteral("a")).toInt(), 1);
}

TEST_F(ApiClientTest, SendsTheStoredTokenAsBearer)
{
    ApiClient api(store, server.url());
    // The token is stored after the client was built, so this passes only if the client looks in
    // the store when it sends, not once in its constructor.
    store->entries.insert(QStringLiteral("access_token"), QStringLiteral("tok-123"));
    blockingWait(api.post(QStringLiteral("/auth/register"), {}));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().headers.value("authorization"), "Bearer tok-123");
}

TEST_F(ApiClientTest, JoinsPathsToABaseAddressWithAPath)
{
    QUrl base = server.url();
    // The base ends with a slash and the path begins with one; they must merge into one, giving
    // /api/auth/login and not /api//auth/login.
    base.setPath(QStringLiteral("/api/"));
    ApiClient api(store, base);
    blockingWait(api.post(QStringLiteral("/auth/login"), {}));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, "/api/auth/login");
}

// succeeds and tokenKept are separate because most failures must leave the session alone: 403
// fails and keeps the token, 401 fails and drops it.
struct StatusCase {
    int status;
    QByteArray body;
    bool succeeds;
    bool tokenKept;
};

class ApiClientStatus : public ApiClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ApiClientStatus, SuccessOnlyFrom200To299And401DropsTheToken)
{
    ApiClient api(store, server.url());
    store->entries.insert(QStringLiteral("access_token"), QStringLiteral("tok"));
    server.reply(GetParam().status, GetParam().body);
    bool succeeded = false;
    // Stays empty if the ApiError has no response, so the assertion below tells a status refused
    // by the client from a call that broke on the way.
    std::optional<ApiResponse> carried;
    try {
        const ApiResponse response = blockingWait(api.post(QStringLiteral("/x"), {}));
        succeeded = true;
        EXPECT_EQ(response.statusCode, GetParam().status);
    } catch (const ApiError &error) {
        carried = error.response();
    }
    EXPECT_EQ(succeeded, GetParam().succeeds);
    if (!succeeded) {
        ASSERT_TRUE(carried.has_value());
        EXPECT_EQ(carried->statusCode, GetParam().status);
    }
    // Checked for successes as well, so a client that cleared the store too eagerly would be
    // caught.
    EXPECT_EQ(store->entries.contains(QStringLiteral("access_token")), GetParam().tokenKept);
}

// 200 and 299 are the two ends of the success range. 204 succeeds with an empty body, 401 drops
// the token with or without a message, and 500 shows that an error body that is not JSON still
// leaves the status available to the caller.
INSTANTIATE_TEST_SUITE_P(Statuses, ApiClientStatus, ::testing::Values(
    StatusCase{200, "{}", true, true},
    StatusCase{201, "{}", true, true},
    StatusCase{204, "", true, true},
    StatusCase{299, "{}", true, true},
    StatusCase{400, R"({"message":"x"})", false, true},
    StatusCase{401, R"({"message":"x"})", false, false},
    StatusCase{401, "", false, false},
    StatusCase{403, "", false, true},
    StatusCase{500, "oops", false, true}));

TEST_F(ApiClientTest, ASuccessWhoseBodyIsNotJsonIsAnErrorWithoutResponse)
{
    ApiClient api(store, server.url());
    server.reply(200, "<html>");
    try {
        blockingWait(api.post(QStringLiteral("/x"), {}));
        FAIL() << "expected an error";
    } catch (const ApiError &error) {
        EXPECT_FALSE(error.response().has_value());
    }
}

TEST_F(ApiClientTest, GivesUpOnAServerThatNeverAnswers)
{
    ApiClient api(store, server.url());
    // Replaces the ten-second default so that the wait for silence stays short.
    api.setTimeout(std::chrono::milliseconds(300));
    server.neverAnswer();
    EXPECT_THROW(blockingWait(api.post(QStringLiteral("/x"), {})), ApiError);
    // The request did arrive, which shows that the failure comes from the missing answer and not
    // from a failed connection.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(ApiClient, TimesOutAfterTenSecondsByDefault)
{
    // Nothing is posted here, so the address only has to satisfy the constructor.
    ApiClient api(std::make_shared<MemorySecureStore>(), QUrl(QStringLiteral("http://127.0.0.1:1")));
    EXPECT_EQ(api.timeout(), std::chrono::milliseconds(10000));
}

TEST(ApiClient, ConnectionRefusedIsAnErrorWithoutResponse)
{
    // Listening on port 0 makes the system pick a free port. Closing the socket then leaves a port
    // number on which nothing listens, so the connection is refused at once instead of waiting for
    // the time-out.
    QTcpServer reserved;
    ASSERT_TRUE(reserved.listen(QHostAddress::LocalHost, 0));
    const quint16 port = reserved.serverPort();
    reserved.close();
    ApiClient api(std::make_shared<MemorySecureStore>(), QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    try {
        blockingWait(api.post(QStringLiteral("/x"), {}));
        FAIL() << "expected an error";
    } catch (const ApiError &error) {
        EXPECT_FALSE(error.response().has_value());
    }
}

// An https back-end whose certificate the system does not trust is refused before any request.
TEST(ApiClient, HttpsVerifiesTheCertificate)
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    // Makes a self-signed certificate whose name matches the address being called, so what is
    // wrong with it is the missing trust and not the host. -nodes leaves the key unencrypted,
    // which lets QSslKey read it without a passphrase.
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                              QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                                              QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                              QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    // The limit is two minutes, for key generation on a slow machine. The result is also false
    // when openssl cannot be started.
    ASSERT_TRUE(openssl.waitForFinished(120000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().constData();

    QFile keyFile(key), certFile(cert);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
    ScriptedHttpServer server;
    ASSERT_TRUE(server.start(&tls));

    ApiClient api(std::make_shared<MemorySecureStore>(), server.url());
    EXPECT_THROW(blockingWait(api.post(QStringLiteral("/auth/login"), {})), ApiError);
    // The handshake fails before any HTTP is written, so the log-in body never reaches the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

// The peak resident memory of this process since the last resetResidentPeak(), from
// /proc/self/status; the peak, not the final figure, because a body read whole and then freed
// leaves no trace in the final one.
qint64 residentPeakBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        // Without a readable status file every reading is -1, so the difference between two
        // readings is 0.
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            // For a line such as "VmHWM:   1234 kB", mid(6) drops the label, trimmed() the
            // padding, and the first word gives 1234; times 1024, that is 1263616 bytes.
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return -1;
}

void resetResidentPeak()
{
    // Writing 5 makes Linux restart the peak from the current resident size. The write is buffered
    // and reaches the kernel when the file closes at the end of this function.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly)) {
        clearRefs.write("5");
    }
}

// 64 bits wide so that 4 * 1024 * mebibyte, which is 4294967296, does not overflow an int.
constexpr qint64 mebibyte = 1024 * 1024;
// The streaming server stops after this much, so that a client without a limit fails the test
// instead of the machine.
constexpr qint64 streamBound = 96 * mebibyte;

// A JSON text body of exactly `size` bytes.
QByteArray jsonTextOfSize(qint64 size)
{
    // The two quotes count towards the size, so size must be at least 2; 5 gives "aaa" with its
    // quotes.
    return '"' + QByteArray(size - 2, 'a') + '"';
}

// serve is a function and not a ready answer because the server exists only once the fixture of
// the running test has been built.
struct SizeCase {
    const char *name;
    std::function<void(ScriptedHttpServer &)> serve;
    bool succeeds;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const SizeCase &sizeCase, std::ostream *out)
{
    *out << sizeCase.name;
}

class ApiClientBodySize : public ApiClientTest, public ::testing::WithParamInterface<SizeCase> {};

// A back-end that sends more than any answer of this back-end can hold: reading stops at the
// limit, memory stays flat, the caller gets the French message and so does the user at log-in.
TEST_P(ApiClientBodySize, StopsReadingPastTheLimit)
{
    // Shared because the data source below takes the same client for a second call.
    auto client = std::make_shared<ApiClient>(store, server.url());
    client->setTimeout(std::chrono::seconds(5));
    GetParam().serve(server);
    // Comes after serve, so that a body built there is already part of the starting figure and is
    // not charged to the client.
    resetResidentPeak();
    const qint64 before = residentPeakBytes();
    std::optional<ApiError> failure;
    try {
        blockingWait(client->post(QStringLiteral("/auth/login"), {}));
    } catch (const ApiError &error) {
        failure = error;
    }
    const qint64 growth = residentPeakBytes() - before;
    // A client that buffered a whole 96 MiB stream would go well past 32 MiB.
    EXPECT_LT(growth, 32 * mebibyte) << "resident memory peaked " << growth / mebibyte << " MiB higher";
    // Staying under the bound means the client hung up before the server ran out of bytes to send.
    EXPECT_LT(server.streamedBytes(), streamBound);
    if (GetParam().succeeds) {
        EXPECT_FALSE(failure.has_value());
        return;
    }
    ASSERT_TRUE(failure.has_value());
    // The exact text matters: a time-out is an ApiError too, but with other words, so this proves
    // that the size limit ended the call.
    EXPECT_EQ(failure->userMessage(), std::optional<QString>(QStringLiteral("Reponse du serveur trop volumineuse")));
    // Repeats the request through the log-in code, under the same script, to check that the
    // client's message survives the change from ApiError to ServerException.
    AuthRemoteDataSourceImpl remote(client);
    try {
        blockingWait(remote.login(QStringLiteral("awa"), QStringLiteral("pw")));
        ADD_FAILURE() << "expected the log-in to fail";
    } catch (const ServerException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Reponse du serveur trop volumineuse"));
    }
}

// streamBody takes the status, the announced length (nullopt for none) and the amount after which
// the server stops. The last two cases pin the limit as inclusive: maxResponseBytes is accepted,
// one byte more is refused.
INSTANTIATE_TEST_SUITE_P(Bodies, ApiClientBodySize, ::testing::Values(
    SizeCase{"four gigabytes announced and streamed",
             [](ScriptedHttpServer &server) { server.streamBody({200, 4 * 1024 * mebibyte, streamBound}); }, false},
    SizeCase{"no length announced, streamed until the connection closes",
             [](ScriptedHttpServer &server) { server.streamBody({200, std::nullopt, streamBound}); }, false},
    SizeCase{"an error status with an endless body",
             [](ScriptedHttpServer &server) { server.streamBody({500, std::nullopt, streamBound}); }, false},
    // Statuses that ask for credentials: their body is read like any other, up to the limit.
    SizeCase{"401 with an endless body",
             [](ScriptedHttpServer &server) { server.streamBody({401, std::nullopt, streamBound}); }, false},
    SizeCase{"407 with an endless body",
             [](ScriptedHttpServer &server) { server.streamBody({407, std::nullopt, streamBound}); }, false},
    SizeCase{"401 with four gigabytes announced and streamed",
             [](ScriptedHttpServer &server) { server.streamBody({401, 4 * 1024 * mebibyte, streamBound}); }, false},
    SizeCase{"one byte over the limit, announced truthfully",
             [](ScriptedHttpServer &server) { server.reply(200, jsonTextOfSize(ApiClient::maxResponseBytes + 1)); }, false},
    SizeCase{"exactly the limit",
             [](ScriptedHttpServer &server) { server.reply(200, jsonTextOfSize(ApiClient::maxResponseBytes)); }, true}));

} // namespace
