/*
 * Drives the development log-in server in two ways: as a direct call to handle() with a parsed
 * request, and as raw bytes sent over a loopback socket to the port listen() opened. The server
 * lives in the test's own thread, so a test has to turn the event loop (a local loop, a signal spy
 * or processEvents) before the server can accept, answer or close anything. Each test builds its
 * own temporary folder, account store and server, in that order, so accounts do not carry over.
 * Tests that log in therefore register "chef" first, which is open as long as the store is empty.
 */
#include "dev_account_store.h"
#include "dev_backend_server.h"
#include "support/eventually.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

HttpRequest post(const QByteArray &path, const QJsonObject &body, const QByteArray &token = {})
{
    HttpRequest request{"POST", path, {}, QJsonDocument(body).toJson(QJsonDocument::Compact)};
    // An empty token leaves the header out altogether, which is how a test plays a client that has
    // not logged in. The header name is in lower case because the request is built by hand here
    // and does not pass through the HTTP parser.
    if (!token.isEmpty()) {
        request.headers.insert("authorization", "Bearer " + token);
    }
    return request;
}

QJsonObject credentials(const QString &username, const QString &password)
{
    return {{QStringLiteral("username"), username}, {QStringLiteral("password"), password}};
}

// The server's answer to one request, waiting on the event loop while the password work runs.
DevBackendServer::Reply answerOf(DevBackendServer &server, const HttpRequest &request)
{
    // Stays empty until the callback runs, which lets the code below tell an answer given inside
    // handle() from one still to come.
    std::optional<DevBackendServer::Reply> answer;
    QEventLoop loop;
    server.handle(request, [&](const DevBackendServer::Reply &reply) {
        answer = reply;
        loop.quit();
    });
    // An answer given before handle() returned called quit() on a loop that was not running yet.
    // That has no effect on a later exec(), so entering the loop anyway would wait the full 60 s.
    if (!answer) {
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!answer) {
        ADD_FAILURE() << "no answer within 60 s";
        // Status 0 is no HTTP status, so the caller's own check of the status fails as well.
        return {0, {}};
    }
    return *answer;
}

class DevBackendServerTest : public ::testing::Test {
protected:
    DevBackendServer::Reply handle(const HttpRequest &request) { return answerOf(server, request); }

    QByteArray loginToken(const QString &username, const QString &password)
    {
        const auto reply = handle(post("/auth/login", credentials(username, password)));
        // A fatal assertion cannot be used in a function that returns a value, so a refused log-in
        // is recorded here and the test goes on with whatever token the body holds, empty if there
        // is none.
        EXPECT_EQ(reply.status, 200);
        return reply.body.value(QStringLiteral("access_token")).toString().toUtf8();
    }

    // The order of these members matters: the store takes the folder's path and the server takes
    // the store. They are destroyed in reverse, so the server goes before the store it uses and
    // the folder is removed last.
    QTemporaryDir dir;
    DevAccountStore accounts{dir.path()};
    DevBackendServer server{accounts};
};

TEST_F(DevBackendServerTest, FirstRegistrationIsOpenAndMakesAnAdmin)
{
    const auto reply = handle(post("/auth/register", credentials("chef", "secret")));
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body.value(QStringLiteral("role")).toString(), QStringLiteral("admin"));
    // toInteger() gives 0 for a missing or non-numeric field, so a reply without company_id fails
    // here too.
    EXPECT_EQ(reply.body.value(QStringLiteral("company_id")).toInteger(), 1);
}

TEST_F(DevBackendServerTest, LoginGivesA256BitTokenAndTheUser)
{
    handle(post("/auth/register", credentials("chef", "secret")));
    const auto reply = handle(post("/auth/login", credentials("chef", "secret")));
    ASSERT_EQ(reply.status, 200);
    const QByteArray token = QByteArray::fromBase64(reply.body.value(QStringLiteral("access_token")).toString().toLatin1(),
                                                    QByteArray::Base64UrlEncoding);
    // 32 bytes x 8 = 256 bits. The size is checked after decoding because the Base64 text is
    // longer than the bytes it carries.
    EXPECT_EQ(token.size(), 32);
    const QJsonObject user = reply.body.value(QStringLiteral("user")).toObject();
    EXPECT_EQ(user.value(QStringLiteral("username")).toString(), QStringLiteral("chef"));
    EXPECT_EQ(user.value(QStringLiteral("role")).toString(), QStringLiteral("admin"));
    // A second log-in of the same user must bring a new token, not repeat the first.
    EXPECT_NE(loginToken("chef", "secret"), reply.body.value(QStringLiteral("access_token")).toString().toUtf8());
}

TEST_F(DevBackendServerTest, WrongPasswordOrUnknownNameGives401InFrench)
{
    handle(post("/auth/register", credentials("chef", "secret")));
    // A wrong password, an unknown name, and the right password under a name that differs only in
    // case: names are case-sensitive. The message is the same for the three, so the reply does not
    // tell which part was wrong.
    for (const auto &[name, password] : {std::pair{"chef", "wrong"}, std::pair{"nobody", "secret"}, std::pair{"CHEF", "secret"}}) {
        const auto reply = handle(post("/auth/login", credentials(name, password)));
        EXPECT_EQ(reply.status, 401) << name;
        EXPECT_EQ(reply.body.value(QStringLiteral("message")).toString(),
                  QStringLiteral("Nom d'utilisateur ou mot de passe incorrect"));
    }
}

TEST_F(DevBackendServerTest, LaterRegistrationsNeedAnAdminToken)
{
    handle(post("/auth/register", credentials("chef", "secret")));
    EXPECT_EQ(handle(post("/auth/register", credentials("op", "pw12"))).status, 401);
    // A token the server did not issue counts as no token: 401, as on the line above.
    EXPECT_EQ(handle(post("/auth/register", credentials("op", "pw12"), "forged")).status, 401);

    const QByteArray adminToken = loginToken("chef", "secret");
    const auto created = handle(post("/auth/register", credentials("op", "pw12"), adminToken));
    EXPECT_EQ(created.status, 201);
    // The request names no role, so the new account gets the role "operator"; the "admin" of the
    // first registration is not repeated.
    EXPECT_EQ(created.body.value(QStringLiteral("role")).toString(), QStringLiteral("operator"));

    const QByteArray operatorToken = loginToken("op", "pw12");
    const auto refused = handle(post("/auth/register", credentials("other", "pw12"), operatorToken));
    // 403 and not 401: the token is known, but its owner's role does not allow registrations.
    EXPECT_EQ(refused.status, 403);
}

TEST_F(DevBackendServerTest, AnAdminMayAskForAnotherRole)
{
    handle(post("/auth/register", credentials("chef", "secret")));
    QJsonObject body = credentials("boss", "pw12");
    body.insert(QStringLiteral("role"), QStringLiteral("super_admin"));
    // The first account belongs to company 1, so a 7 in the reply can only have come from this
    // body.
    body.insert(QStringLiteral("company_id"), 7);
    const auto reply = handle(post("/auth/register", body, loginToken("chef", "secret")));
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body.value(QStringLiteral("role")).toString(), QStringLiteral("super_admin"));
    EXPECT_EQ(reply.body.value(QStringLiteral("company_id")).toInteger(), 7);
}

TEST_F(DevBackendServerTest, ExistingNameGives409)
{
    handle(post("/auth/register", credentials("chef", "secret")));
    // The admin token takes the request past the authorisation check, and the different password
    // shows that the name alone makes the conflict.
    const auto reply = handle(post("/auth/register", credentials("chef", "other"), loginToken("chef", "secret")));
    EXPECT_EQ(reply.status, 409);
    EXPECT_EQ(reply.body.value(QStringLiteral("message")).toString(), QStringLiteral("Ce nom d'utilisateur existe déjà"));
}

TEST_F(DevBackendServerTest, MalformedBodiesGive400)
{
    // Four ways to be malformed: not JSON, JSON that is no object, a username that is no string,
    // and a missing password.
    const QList<QByteArray> bodies = {"not json", "[1,2]", R"({"username": 5, "password": "x"})",
                                      R"({"username": "a"})"};
    for (const QByteArray &body : bodies) {
        for (const QByteArray path : {"/auth/register", "/auth/login"}) {
            // The store is still empty, so registration needs no token and a 400 cannot be hiding
            // behind a 401.
            const auto reply = handle(HttpRequest{"POST", path, {}, body});
            EXPECT_EQ(reply.status, 400) << body.constData() << path.constData();
            EXPECT_FALSE(reply.body.value(QStringLiteral("message")).toString().isEmpty());
        }
    }
    const auto unknownRole = handle(HttpRequest{"POST", "/auth/register", {}, R"({"username": "a", "password": "b", "role": "king"})"});
    EXPECT_EQ(unknownRole.status, 400);
    // A refused registration must not leave an account behind; one would also close the open first
    // registration.
    EXPECT_EQ(accounts.accountCount(), 0);
}

TEST_F(DevBackendServerTest, UnknownPathAndMethod)
{
    // The path is judged apart from the method: an unknown path gives 404 even for a POST, a known
    // path with the wrong method gives 405.
    EXPECT_EQ(handle(HttpRequest{"POST", "/auth/other", {}, "{}"}).status, 404);
    EXPECT_EQ(handle(HttpRequest{"GET", "/auth/login", {}, {}}).status, 405);
}

TEST_F(DevBackendServerTest, PasswordsAreStoredAsArgon2idAndTokensNotInClear)
{
    handle(post("/auth/register", credentials("chef", "motdepasse-unique")));
    // Logging in before the file is read gives the server the chance to store the session, without
    // which the token check below would prove nothing.
    const QByteArray token = loginToken("chef", "motdepasse-unique");
    QFile file(dir.filePath(QStringLiteral("accounts.db")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The prefix of an encoded Argon2id hash. Finding it also shows that the right file was read:
    // the two absence checks below would pass on an empty one.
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
    // Waits for the server to close the connection, since the end of the answer is not worked out
    // from its headers. The loop gives up once 30 s pass without the signal.
    while (socket.state() == QAbstractSocket::ConnectedState && closed.wait(30000)) {
    }
    // The socket keeps what it received after the peer has closed, so the whole answer can be read
    // in one go here.
    answer += socket.readAll();
    return answer;
}

TEST_F(DevBackendServerTest, OverHttpAnswersJsonAndRefusesOversizedBodies)
{
    // Port 0 lets the system choose a free port, which server.port() then reports, so parallel
    // test runs do not collide.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QByteArray body = R"({"username":"chef","password":"secret"})";
    const QByteArray ok = exchange(server.port(), "POST /auth/register HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    EXPECT_TRUE(ok.startsWith("HTTP/1.1 201")) << ok.constData();
    EXPECT_TRUE(ok.contains("Content-Type: application/json"));

    // Announces 10,000,000 bytes but sends one. The 413 has to come from the announced length,
    // because the body will not arrive.
    const QByteArray huge = exchange(server.port(), "POST /auth/login HTTP/1.1\r\nHost: x\r\nContent-Length: 10000000\r\n\r\n{");
    EXPECT_TRUE(huge.startsWith("HTTP/1.1 413")) << huge.constData();
    EXPECT_TRUE(huge.contains("\"message\""));

    const QByteArray garbage = exchange(server.port(), "NONSENSE\r\n\r\n");
    EXPECT_TRUE(garbage.startsWith("HTTP/1.1 400")) << garbage.constData();
}

// What a raw client sees: the bytes answered, and whether the server closed the connection
// within the deadline.
struct Seen {
    QByteArray answer;
    bool closedByServer = false;
};

Seen rawExchange(quint16 port, const QByteArray &raw, int deadlineMilliseconds = 10000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(10000));
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    if (!raw.isEmpty()) {
        socket.write(raw);
    }
    QElapsedTimer elapsed;
    elapsed.start();
    // Each wait gets what is left of the deadline, so several waits together do not exceed it.
    // With 10000 ms allowed and 4000 gone, the next one lasts at most 6000.
    while (closed.isEmpty() && elapsed.elapsed() < deadlineMilliseconds) {
        closed.wait(int(deadlineMilliseconds - elapsed.elapsed()));
    }
    return {socket.readAll(), !closed.isEmpty()};
}

struct RawCase {
    const char *name;
    QByteArray sent;
    QByteArray answerStart; // empty: the connection is closed without an answer
};

// googletest finds this function by argument-dependent lookup, so it must stay in the namespace of
// RawCase. Without it a failure prints the struct's raw bytes and not the name of the case.
void PrintTo(const RawCase &rawCase, std::ostream *out)
{
    *out << rawCase.name;
}

// Far below the 10 s that rawExchange() waits by default, so a close for idleness is seen well
// before the client gives up.
constexpr std::chrono::milliseconds shortIdleTime{300};

class DevBackendRawInput : public ::testing::TestWithParam<RawCase> {
protected:
    QTemporaryDir dir;
    DevAccountStore accounts{dir.path()};
    DevBackendServer server{accounts, shortIdleTime};
};

// Requests as a hostile or stalled client writes them, over a real socket.
TEST_P(DevBackendRawInput, IsAnsweredOrClosed)
{
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const Seen seen = rawExchange(server.port(), GetParam().sent);
    EXPECT_TRUE(seen.closedByServer) << "the connection is still open";
    // An empty answerStart needs its own branch: startsWith() is true for an empty prefix, so an
    // unwanted answer would pass.
    if (GetParam().answerStart.isEmpty()) {
        EXPECT_TRUE(seen.answer.isEmpty()) << seen.answer.constData();
    } else {
        EXPECT_TRUE(seen.answer.startsWith(GetParam().answerStart)) << seen.answer.constData();
    }
    EXPECT_EQ(server.openConnectionCount(), 0);
}

// The path /nowhere needs no password work, so a request whose head is accepted shows itself by a
// 404. That is how the repeated equal length, written in another case, is told from the
// conflicting lengths, which give 400 in either order. The idle cases stop before the head, within
// it and within the body.
INSTANTIATE_TEST_SUITE_P(Cases, DevBackendRawInput, ::testing::Values(
    RawCase{"two different lengths", "POST /nowhere HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 20\r\n\r\n{}", "HTTP/1.1 400"},
    RawCase{"two different lengths, longer first", "POST /nowhere HTTP/1.1\r\nContent-Length: 20\r\nContent-Length: 2\r\n\r\n{}", "HTTP/1.1 400"},
    RawCase{"the same length twice", "POST /nowhere HTTP/1.1\r\nContent-Length: 2\r\ncontent-length: 2\r\n\r\n{}", "HTTP/1.1 404"},
    RawCase{"a length with a sign", "POST /nowhere HTTP/1.1\r\nContent-Length: +2\r\n\r\n{}", "HTTP/1.1 400"},
    RawCase{"idle, nothing sent", "", ""},
    RawCase{"idle after half a head", "POST /auth/login HTTP/1.1\r\nHost: x\r\n", ""},
    RawCase{"idle before the end of the body", "POST /auth/login HTTP/1.1\r\nContent-Length: 50\r\n\r\n{\"user", ""}));

// A peer that sends one byte of its request now and then, always within the idle time: the whole
// request has not come by the request deadline, so the server closes the connection then.
TEST(DevBackendRequestDeadline, APeerThatTricklesItsRequestIsClosedAtTheDeadline)
{
    QTemporaryDir dir;
    DevAccountStore accounts{dir.path()};
    // Bytes come every 50 ms, eight times within this idle time, so idleness cannot be what closes
    // the connection.
    constexpr std::chrono::milliseconds idleTime{400};
    constexpr std::chrono::milliseconds deadline{1200};
    DevBackendServer server{accounts, idleTime, deadline};
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(socket.waitForConnected(10000));
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    // 5060 bytes at one per 50 ms would take about 253 s, so the request is nowhere near complete
    // at the 1.2 s deadline.
    const QByteArray request = "POST /auth/login HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n" + QByteArray(5000, 'x');
    qsizetype sent = 0;
    QTimer trickle;
    trickle.setInterval(50);
    QObject::connect(&trickle, &QTimer::timeout, &socket, [&] {
        if (sent < request.size() && socket.state() == QAbstractSocket::ConnectedState) {
            socket.write(request.mid(sent++, 1));
        }
    });
    QElapsedTimer elapsed;
    elapsed.start();
    trickle.start();
    while (closed.isEmpty() && elapsed.elapsed() < 10000) {
        // Waiting here turns the event loop, which also fires the trickle timer and runs the
        // server.
        closed.wait(int(10000 - elapsed.elapsed()));
    }
    trickle.stop();
    ASSERT_FALSE(closed.isEmpty()) << "still open after 10 s with " << sent << " bytes sent";
    // The 100 ms of slack allow for clocks that do not start together. 1100 ms is still far beyond
    // the 400 ms idle time, so a close for idleness would fail here.
    EXPECT_GE(elapsed.elapsed(), deadline.count() - 100);
    // 1200 / 50 = 24 bytes are due by the deadline; more than half of them, over 12, must have
    // been sent on a slow machine too.
    EXPECT_GT(sent, deadline.count() / 50 / 2) << "the bytes did not keep coming";
    EXPECT_TRUE(socket.readAll().isEmpty());
    ASSERT_EVENTUALLY(server.openConnectionCount() == 0, 10000);
}

// A burst of wrong log-ins (each an Argon2id verification) does not hold up the requests that
// arrive after it: the bystander is answered while most of the burst is still being hashed.
TEST_F(DevBackendServerTest, ABurstOfWrongLogInsDoesNotHoldOtherRequestsUp)
{
    handle(post("/auth/register", credentials("chef", "secret")));
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    constexpr int burst = 40;
    const QByteArray wrong = R"({"username":"chef","password":"wrong"})";
    const QByteArray wrongLogin = "POST /auth/login HTTP/1.1\r\nContent-Length: " + QByteArray::number(wrong.size()) + "\r\n\r\n" + wrong;
    std::vector<std::unique_ptr<QTcpSocket>> burstSockets;
    for (int i = 0; i < burst; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, server.port());
        // waitForConnected() does not turn the event loop, so the server takes up the burst once
        // rawExchange() below does, with all 40 log-ins ahead of the bystander.
        ASSERT_TRUE(socket->waitForConnected(10000));
        socket->write(wrongLogin);
        burstSockets.push_back(std::move(socket));
    }
    // An unknown path needs no hash, so the time it takes is time spent waiting behind others.
    const Seen bystander = rawExchange(server.port(), "POST /auth/other HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 60000);
    ASSERT_TRUE(bystander.answer.startsWith("HTTP/1.1 404")) << bystander.answer.constData();

    const auto answered = [&] {
        // A closed socket counts as answered even without bytes, so the waiting loop below also
        // ends when a connection is dropped; the final check then reports it.
        return std::count_if(burstSockets.begin(), burstSockets.end(),
                             [](const auto &socket) { return socket->bytesAvailable() > 0 || socket->state() != QAbstractSocket::ConnectedState; });
    };
    // At most 20 of the 40 may be done. If the server hashed the burst before turning to the
    // bystander, nearly all would be.
    EXPECT_LE(answered(), burst / 2) << "the bystander waited for the burst";

    QElapsedTimer elapsed;
    elapsed.start();
    while (answered() < burst && elapsed.elapsed() < 120000) {
        // This spy serves to turn the event loop for up to 200 ms at a time; answered() decides
        // when the burst is over.
        QSignalSpy anyClosed(burstSockets.back().get(), &QTcpSocket::disconnected);
        anyClosed.wait(200);
    }
    for (const auto &socket : burstSockets) {
        EXPECT_TRUE(socket->readAll().startsWith("HTTP/1.1 401"));
    }
}

// A client that leaves while its password is being checked: its answer is dropped, and the
// server goes on serving.
TEST_F(DevBackendServerTest, AClientThatLeavesDuringTheHashIsForgotten)
{
    handle(post("/auth/register", credentials("chef", "secret")));
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QByteArray body = R"({"username":"chef","password":"secret"})";
    {
        QTcpSocket leaving;
        leaving.connectToHost(QHostAddress::LocalHost, server.port());
        ASSERT_TRUE(leaving.waitForConnected(10000));
        leaving.write("POST /auth/login HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // abort() throws away what is still in the socket's buffer, so the request must have been
        // handed to the system first.
        ASSERT_TRUE(leaving.waitForBytesWritten(10000));
        QElapsedTimer elapsed;
        elapsed.start();
        // Waits until the server knows the connection. Leaving earlier would make the later wait
        // for a count of zero pass at once, with nothing tested.
        while (server.openConnectionCount() == 0 && elapsed.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        leaving.abort();
    }
    QElapsedTimer elapsed;
    elapsed.start();
    while (server.openConnectionCount() > 0 && elapsed.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(server.openConnectionCount(), 0);
    const Seen next = rawExchange(server.port(), "POST /auth/login HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body, 60000);
    EXPECT_TRUE(next.answer.startsWith("HTTP/1.1 200")) << next.answer.constData();
}

// The server may go while a hash runs: the answer is never delivered to the gone server.
TEST(DevBackendServerLifetime, AServerDestroyedDuringAHashDropsTheAnswer)
{
    QTemporaryDir dir;
    DevAccountStore accounts{dir.path()};
    // Declared outside the block so that it outlives the server: a late callback would still write
    // to a live variable.
    bool answered = false;
    {
        DevBackendServer server{accounts};
        // Nothing turns the event loop between this call and the end of the block, so the server
        // is destroyed with the registration's hash unanswered.
        server.handle(post("/auth/register", credentials("chef", "secret")), [&](const DevBackendServer::Reply &) { answered = true; });
    }
    // Gives an answer already queued its chance to arrive; without this the check below could pass
    // too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}

} // namespace
