#include "dev_account_store.h"
#include "dev_backend_server.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

HttpRequest post(const QByteArray &path, const QJsonObject &body, const QByteArray &token = {})
{
    HttpRequest request{"POST", path, {}, QJsonDocument(body).toJson(QJsonDocument::Compact)};
    if (!token.isEmpty()) {
        request.headers.insert("authorization", "Bearer " + token);
    }
    return request;
}

QJsonObject credentials(const QString &username, const QString &password)
{
    return {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}};
}

class DevBackendServerTest : public ::testing::Test {
protected:
    QByteArray loginToken(const QString &username, const QString &password)
    {
        const auto reply = server.handle(post("/auth/login", credentials(username, password)));
        EXPECT_EQ(reply.status, 200);
        return reply.body.value(QStringLiteral("access_token")).toString().toUtf8();
    }

    QTemporaryDir dir;
    DevAccountStore accounts{dir.path()};
    DevBackendServer server{accounts};
};

TEST_F(DevBackendServerTest, FirstRegistrationIsOpenAndMakesAnAdmin)
{
    const auto reply = server.handle(post("/auth/register", credentials("chef", "secret")));
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body.value(QStringLiteral("role")).toString(), QStringLiteral("admin"));
    EXPECT_EQ(reply.body.value(QStringLiteral("company_id")).toInteger(), 1);
}

TEST_F(DevBackendServerTest, LoginGivesA256BitTokenAndTheUser)
{
    server.handle(post("/auth/register", credentials("chef", "secret")));
    const auto reply = server.handle(post("/auth/login", credentials("chef", "secret")));
    ASSERT_EQ(reply.status, 200);
    const QByteArray token = QByteArray::fromBase64(reply.body.value(QStringLiteral("access_token")).toString().toLatin1(),
                                                    QByteArray::Base64UrlEncoding);
    EXPECT_EQ(token.size(), 32);
    const QJsonObject user = reply.body.value(QStringLiteral("user")).toObject();
    EXPECT_EQ(user.value(QStringLiteral("username")).toString(), QStringLiteral("chef"));
    EXPECT_EQ(user.value(QStringLiteral("role")).toString(), QStringLiteral("admin"));
    EXPECT_NE(loginToken("chef", "secret"), reply.body.value(QStringLiteral("access_token")).toString().toUtf8());
}

TEST_F(DevBackendServerTest, WrongPasswordOrUnknownNameGives401InFrench)
{
    server.handle(post("/auth/register", credentials("chef", "secret")));
    for (const auto &[name, password] : {std::pair{"chef", "wrong"}, std::pair{"nobody", "secret"}, std::pair{"CHEF", "secret"}}) {
        const auto reply = server.handle(post("/auth/login", credentials(name, password)));
        EXPECT_EQ(reply.status, 401) << name;
        EXPECT_EQ(reply.body.value(QStringLiteral("message")).toString(),
                  QStringLiteral("Nom d'utilisateur ou mot de passe incorrect"));
    }
}

TEST_F(DevBackendServerTest, LaterRegistrationsNeedAnAdminToken)
{
    server.handle(post("/auth/register", credentials("chef", "secret")));
    EXPECT_EQ(server.handle(post("/auth/register", credentials("op", "pw12"))).status, 401);
    EXPECT_EQ(server.handle(post("/auth/register", credentials("op", "pw12"), "forged")).status, 401);

    const QByteArray adminToken = loginToken("chef", "secret");
    const auto created = server.handle(post("/auth/register", credentials("op", "pw12"), adminToken));
    EXPECT_EQ(created.status, 201);
    EXPECT_EQ(created.body.value(QStringLiteral("role")).toString(), QStringLiteral("operator"));

    const QByteArray operatorToken = loginToken("op", "pw12");
    const auto refused = server.handle(post("/auth/register", credentials("other", "pw12"), operatorToken));
    EXPECT_EQ(refused.status, 403);
}

TEST_F(DevBackendServerTest, AnAdminMayAskForAnotherRole)
{
    server.handle(post("/auth/register", credentials("chef", "secret")));
    QJsonObject body = credentials("boss", "pw12");
    body.insert(QStringLiteral("role"), QStringLiteral("super_admin"));
    body.insert(QStringLiteral("company_id"), 7);
    const auto reply = server.handle(post("/auth/register", body, loginToken("chef", "secret")));
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body.value(QStringLiteral("role")).toString(), QStringLiteral("super_admin"));
    EXPECT_EQ(reply.body.value(QStringLiteral("company_id")).toInteger(), 7);
}

TEST_F(DevBackendServerTest, ExistingNameGives409)
{
    server.handle(post("/auth/register", credentials("chef", "secret")));
    const auto reply = server.handle(post("/auth/register", credentials("chef", "other"), loginToken("chef", "secret")));
    EXPECT_EQ(reply.status, 409);
    EXPECT_EQ(reply.body.value(QStringLiteral("message")).toString(), QStringLiteral("Ce nom d'utilisateur existe déjà"));
}

TEST_F(DevBackendServerTest, MalformedBodiesGive400)
{
    const QList<QByteArray> bodies = {"not json", "[1,2]", R"({"username": 5, "password": "x"})",
                                      R"({"username": "a"})"};
    for (const QByteArray &body : bodies) {
        for (const QByteArray path : {"/auth/register", "/auth/login"}) {
            const auto reply = server.handle(HttpRequest{"POST", path, {}, body});
            EXPECT_EQ(reply.status, 400) << body.constData() << path.constData();
            EXPECT_FALSE(reply.body.value(QStringLiteral("message")).toString().isEmpty());
        }
    }
    const auto unknownRole = server.handle(HttpRequest{"POST", "/auth/register", {}, R"({"username": "a", "password": "b", "role": "king"})"});
    EXPECT_EQ(unknownRole.status, 400);
    EXPECT_EQ(accounts.accountCount(), 0);
}

TEST_F(DevBackendServerTest, UnknownPathAndMethod)
{
    EXPECT_EQ(server.handle(HttpRequest{"POST", "/auth/other", {}, "{}"}).status, 404);
    EXPECT_EQ(server.handle(HttpRequest{"GET", "/auth/login", {}, {}}).status, 405);
}

TEST_F(DevBackendServerTest, PasswordsAreStoredAsArgon2idAndTokensNotInClear)
{
    server.handle(post("/auth/register", credentials("chef", "motdepasse-unique")));
    const QByteArray token = loginToken("chef", "motdepasse-unique");
    QFile file(dir.filePath(QStringLiteral("accounts.db")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.contains("$argon2id$"));
    EXPECT_FALSE(content.contains("motdepasse-unique"));
    EXPECT_FALSE(content.contains(token));
}

// Over a real socket: the raw HTTP exchange, including a body over the size limit.
QByteArray exchange(quint16 port, const QByteArray &raw)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(10000));
    socket.write(raw);
    QByteArray answer;
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    while (socket.state() == QAbstractSocket::ConnectedState && closed.wait(30000)) {
    }
    answer += socket.readAll();
    return answer;
}

TEST_F(DevBackendServerTest, OverHttpAnswersJsonAndRefusesOversizedBodies)
{
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QByteArray body = R"({"username":"chef","password":"secret"})";
    const QByteArray ok = exchange(server.port(), "POST /auth/register HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    EXPECT_TRUE(ok.startsWith("HTTP/1.1 201")) << ok.constData();
    EXPECT_TRUE(ok.contains("Content-Type: application/json"));

    const QByteArray huge = exchange(server.port(), "POST /auth/login HTTP/1.1\r\nHost: x\r\nContent-Length: 10000000\r\n\r\n{");
    EXPECT_TRUE(huge.startsWith("HTTP/1.1 413")) << huge.constData();
    EXPECT_TRUE(huge.contains("\"message\""));

    const QByteArray garbage = exchange(server.port(), "NONSENSE\r\n\r\n");
    EXPECT_TRUE(garbage.startsWith("HTTP/1.1 400")) << garbage.constData();
}

} // namespace
