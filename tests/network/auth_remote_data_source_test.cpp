/*
 * Checks what the log-in and registration calls send and which message the user ends up with,
 * running AuthRemoteDataSourceImpl on a real ApiClient against a scripted loopback server. Two
 * helpers turn a call into a string, the ServerException's message or "" for success, so that
 * tables of status, body and message can drive both calls. Client and data source share one
 * ApiClient, which lets a test shorten its time-out or post directly before going through the data
 * source. The redirect cases add a second server that must stay untouched.
 */
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/server_exception.h"
#include "features/authentication/data/datasources/auth_remote_data_source_impl.h"
#include "support/blocking_wait.h"
#include "support/memory_secure_store.h"
#include "support/scripted_http_server.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <ostream>

#include <QCoro/QCoroTask>

namespace {

class AuthRemoteDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server has to listen first: its URL, with the port, is handed to the client on the
        // next line.
        ASSERT_TRUE(server.start());
        client = std::make_shared<ApiClient>(store, server.url());
        remote = std::make_unique<AuthRemoteDataSourceImpl>(client);
    }

    // The message of the raised error, or "" when the call succeeded.
    QString loginMessage()
    {
        try {
            // The spaces around the password are deliberate: they would reveal any trimming on the
            // way to the server. Only ServerException is caught, so an ApiError that escaped the
            // data source would fail the test.
            blockingWait(remote->login(QStringLiteral("awa"), QStringLiteral(" pw ")));
        } catch (const ServerException &error) {
            return error.message();
        }
        return {};
    }

    // Follows the same convention as loginMessage(): an empty string stands for success.
    QString registerMessage()
    {
        try {
            blockingWait(remote->registerUser(QStringLiteral("chef"), QStringLiteral("pass"), 1));
        } catch (const ServerException &error) {
            return error.message();
        }
        return {};
    }

    ScriptedHttpServer server;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    // Kept beside remote, which uses the same object, so that tests can change its settings after
    // SetUp.
    std::shared_ptr<ApiClient> client;
    std::unique_ptr<AuthRemoteDataSourceImpl> remote;
};

TEST_F(AuthRemoteDataSourceTest, LoginPostsTheCredentialsAsTypedAndReturnsTheAnswer)
{
    server.reply(200, R"({"access_token":"t","user":{"username":"awa"}})");
    const QJsonObject answer = blockingWait(remote->login(QStringLiteral("awa"), QStringLiteral(" pw ")));
    EXPECT_EQ(answer.value(QStringLiteral("access_token")).toString(), QStringLiteral("t"));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, "/auth/login");
    const QJsonObject body = QJsonDocument::fromJson(server.requests().first().body).object();
    // Comparing whole objects also rules out extra fields. The outer parentheses keep the macro
    // from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(body, (QJsonObject{{QStringLiteral("username"), QStringLiteral("awa")}, {QStringLiteral("password"), QStringLiteral(" pw ")}}));
}

// Used by both the log-in and the registration tables.
struct AnswerCase {
    int status;
    QByteArray body;
    QString message; // "" when the call succeeds
};

class LoginAnswers : public AuthRemoteDataSourceTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(LoginAnswers, GiveTheirMessage)
{
    server.reply(GetParam().status, GetParam().body);
    EXPECT_EQ(loginMessage(), GetParam().message);
}

// The fallback of the log-in when the answer offers no message to show; the redirect table below
// expects it too.
const QString connectionError = QStringLiteral("Erreur lors de la connexion");
// The log-in is stricter than the client: 202 and 204 lie in the client's success range, yet they
// give a failure message here. For error statuses the body's message wins, and a number is turned
// into text, 42 becoming "42". With no message field, or a body that is not JSON, the fallback
// appears. "[1,2]" is valid JSON but not an object, so it ends in the fallback as well.
INSTANTIATE_TEST_SUITE_P(Statuses, LoginAnswers, ::testing::Values(
    AnswerCase{200, R"({"access_token":"t"})", QString()},
    AnswerCase{201, R"({"access_token":"t"})", QString()},
    AnswerCase{204, "", QStringLiteral("Échec de la connexion")},
    AnswerCase{202, "{}", QStringLiteral("Échec de la connexion")},
    AnswerCase{401, R"({"message":"Identifiants incorrects"})", QStringLiteral("Identifiants incorrects")},
    AnswerCase{500, R"({"message":"Panne"})", QStringLiteral("Panne")},
    AnswerCase{422, R"({"message":42})", QStringLiteral("42")},
    AnswerCase{400, R"({"detail":"x"})", connectionError},
    AnswerCase{503, "Service Unavailable", connectionError},
    AnswerCase{200, "not json", connectionError},
    AnswerCase{200, "[1,2]", connectionError}));

TEST_F(AuthRemoteDataSourceTest, Login401RemovesTheStoredToken)
{
    store->entries.insert(QStringLiteral("access_token"), QStringLiteral("old"));
    server.reply(401, R"({"message":"Session expirée"})");
    // Dropping the token must not cost the user the explanation: the server's message still comes
    // through.
    EXPECT_EQ(loginMessage(), QStringLiteral("Session expirée"));
    EXPECT_FALSE(store->entries.contains(QStringLiteral("access_token")));
    // Together with the check above, this shows the order: the old token was sent with the request
    // and removed only after the 401 came back.
    EXPECT_EQ(server.requests().first().headers.value("authorization"), "Bearer old");
}

// The client's own words, not the call's generic failure: the user learns that the back-end is
// silent (or cannot be reached), not that the log-in failed.
TEST_F(AuthRemoteDataSourceTest, ServerThatNeverAnswersGivesTheClientsOwnMessageAfterTheTimeOut)
{
    // Both calls below wait for their full time-out, so this value is spent twice.
    client->setTimeout(std::chrono::milliseconds(300));
    server.neverAnswer();
    EXPECT_EQ(loginMessage(), QStringLiteral("Le serveur ne répond plus"));
    // Registration has a fallback text of its own, so it is checked separately for letting the
    // client's message through.
    EXPECT_EQ(registerMessage(), QStringLiteral("Le serveur ne répond plus"));
}

TEST_F(AuthRemoteDataSourceTest, RegisterSendsNamePasswordAndCompany)
{
    server.reply(201, R"({"id":1})");
    EXPECT_EQ(registerMessage(), QString());
    const QJsonObject body = QJsonDocument::fromJson(server.requests().first().body).object();
    EXPECT_EQ(server.requests().first().path, "/auth/register");
    EXPECT_EQ(body.value(QStringLiteral("username")).toString(), QStringLiteral("chef"));
    EXPECT_EQ(body.value(QStringLiteral("password")).toString(), QStringLiteral("pass"));
    // toInteger() gives 0 for a JSON string, so this also requires the company to be sent as a
    // number.
    EXPECT_EQ(body.value(QStringLiteral("company_id")).toInteger(), 1);
}

// A class of its own, so that this table runs against registerMessage() and not against the
// log-in.
class RegisterAnswers : public AuthRemoteDataSourceTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RegisterAnswers, GiveTheirMessage)
{
    server.reply(GetParam().status, GetParam().body);
    EXPECT_EQ(registerMessage(), GetParam().message);
}

// Unlike the log-in, registration accepts 204 with an empty body. The two 409 cases show the
// fallback text and the server's own message taking its place.
INSTANTIATE_TEST_SUITE_P(Statuses, RegisterAnswers, ::testing::Values(
    AnswerCase{201, "{}", QString()},
    AnswerCase{204, "", QString()},
    AnswerCase{409, "", QStringLiteral("Erreur lors de l'inscription")},
    AnswerCase{409, R"({"message":"Ce nom existe déjà"})", QStringLiteral("Ce nom existe déjà")}));

// A back-end that answers the log-in with a redirect to another address: the client follows
// nothing, so the other address receives neither the credentials nor any request, and the log-in
// fails with the redirect's own answer.
struct RedirectCase {
    int status;
    QByteArray body;
    QString message;
};

// Names the case by status and by whether it has a body, because 307 appears in the table both
// ways.
void PrintTo(const RedirectCase &redirect, std::ostream *out)
{
    *out << redirect.status << (redirect.body.isEmpty() ? " without body" : " with a message");
}

class LoginRedirects : public AuthRemoteDataSourceTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(LoginRedirects, AreNotFollowedAndReachNoOtherHost)
{
    ScriptedHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    // The other server would grant a complete log-in, so a client that followed the redirect would
    // report a success and fail the checks below.
    elsewhere.reply(200, R"({"access_token":"stolen","user":{"username":"awa","role":"super_admin"}})");
    QUrl target = elsewhere.url();
    target.setPath(QStringLiteral("/auth/login"));
    // The script runs when a request arrives and reads target by reference, so the requests have
    // to be made while this function's locals are alive.
    server.setScript([&](const ScriptedHttpServer::Request &) {
        return ScriptedHttpServer::Reply{GetParam().status, GetParam().body, {{"Location", target.toEncoded()}}};
    });

    try {
        // Posting directly first shows the client's own view, an ApiError carrying the redirect's
        // status, before the data source turns it into a message.
        blockingWait(client->post(QStringLiteral("/auth/login"), {}));
        ADD_FAILURE() << "a redirect is not a success";
    } catch (const ApiError &error) {
        ASSERT_TRUE(error.response().has_value());
        EXPECT_EQ(error.response()->statusCode, GetParam().status);
    }
    EXPECT_EQ(loginMessage(), GetParam().message);
    // One request from the direct post and one from loginMessage(); a repeat or a followed
    // redirect on this server would raise the count.
    EXPECT_EQ(server.requests().size(), 2);
    // Stricter than the absence of requests: not even a connection was opened.
    EXPECT_EQ(elsewhere.connectionCount(), 0);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

// The redirect statuses are treated like other failures: the fallback text without a body, the
// server's message when there is one.
INSTANTIATE_TEST_SUITE_P(Statuses, LoginRedirects, ::testing::Values(
    RedirectCase{301, "", connectionError},
    RedirectCase{302, "", connectionError},
    RedirectCase{303, "", connectionError},
    RedirectCase{307, "", connectionError},
    RedirectCase{308, "", connectionError},
    RedirectCase{307, R"({"message":"Déplacé"})", QStringLiteral("Déplacé")}));

} // namespace
