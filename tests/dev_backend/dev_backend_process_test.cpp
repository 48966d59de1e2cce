/*
 * Runs the development server as a separate process and checks it from outside, through its exit
 * codes, its output and its network port. The tests that need a running server start it on port 0,
 * read the real port from its first output line, connect to it and end it with SIGTERM. The others
 * pass wrong arguments and expect the program to exit by itself with code 2.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The program as the run script starts it: "listening on" once ready, a clean exit on SIGTERM.
TEST(DevBackendProcess, AddsAUserServesItsLogInAndStopsOnSigterm)
{
    QTemporaryDir dir;
    QProcess addUser;
    addUser.start(QStringLiteral(DEV_BACKEND_BINARY),
                  {QStringLiteral("add-user"), QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--username"),
                   QStringLiteral("awa"), QStringLiteral("--password"), QStringLiteral("pw12"), QStringLiteral("--role"),
                   QStringLiteral("operator")});
    // The command must have ended before the server starts on the same directory, so that the user
    // is already stored.
    ASSERT_TRUE(addUser.waitForFinished(60000));
    ASSERT_EQ(addUser.exitCode(), 0) << addUser.readAllStandardError().constData();

    QProcess server;
    // Port 0 lets the system choose a free port, so the test cannot collide with another program.
    server.start(QStringLiteral(DEV_BACKEND_BINARY), {QStringLiteral("--port"), QStringLiteral("0"),
                                                      QStringLiteral("--data-dir"), dir.path()});
    QByteArray line;
    // Output can arrive in pieces, so it is collected up to the first line end. The loop also ends
    // when nothing comes for 60 seconds or the process stops, and the check below then fails.
    while (!line.contains('\n') && server.waitForReadyRead(60000)) {
        line += server.readAllStandardOutput();
    }
    ASSERT_TRUE(line.startsWith("listening on 127.0.0.1:")) << line.constData();
    const int port = line.trimmed().split(':').last().toInt();
    ASSERT_GT(port, 0);

    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/auth/login").arg(port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The caller owns the reply. Declared after the manager, it is destroyed before it.
    std::unique_ptr<QNetworkReply> reply(network.post(request, R"({"username":"awa","password":"pw12"})"));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // wait() runs the event loop, without which the request would make no progress.
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    EXPECT_EQ(body.value(QStringLiteral("user")).toObject().value(QStringLiteral("role")).toString(), QStringLiteral("operator"));

    ::kill(pid_t(server.processId()), SIGTERM);
    ASSERT_TRUE(server.waitForFinished(60000));
    // A process ended by the signal itself would count as crashed, so a normal exit shows that the
    // server handled SIGTERM and finished on its own.
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
}

TEST(DevBackendProcess, RefusesABadCommandLine)
{
    QProcess process;
    // Gives a user name but no password, role or data directory.
    process.start(QStringLiteral(DEV_BACKEND_BINARY), {QStringLiteral("add-user"), QStringLiteral("--username"), QStringLiteral("x")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
}

// The run command's server closes a connection that says nothing, after the idle time given on
// its command line.
TEST(DevBackendProcess, ClosesAnIdleConnectionAfterTheIdleTimeGiven)
{
    QTemporaryDir dir;
    QProcess server;
    server.start(QStringLiteral(DEV_BACKEND_BINARY), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                                                      dir.path(), QStringLiteral("--idle-timeout"), QStringLiteral("0.3")});
    QByteArray line;
    while (!line.contains('\n') && server.waitForReadyRead(60000)) {
        line += server.readAllStandardOutput();
    }
    ASSERT_TRUE(line.startsWith("listening on 127.0.0.1:")) << line.constData();
    const quint16 port = quint16(line.trimmed().split(':').last().toUInt());

    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(idle.waitForConnected(10000));
    QSignalSpy closed(&idle, &QTcpSocket::disconnected);
    // The wait is far longer than the 0.3 seconds given, which leaves room for a slow machine.
    EXPECT_TRUE(closed.wait(10000)) << "the idle connection is still open";
    // The server closes the connection without sending a single byte first.
    EXPECT_TRUE(idle.readAll().isEmpty());

    ::kill(pid_t(server.processId()), SIGTERM);
    ASSERT_TRUE(server.waitForFinished(60000));
}

TEST(DevBackendProcess, RefusesAnIdleTimeThatIsNotAPositiveNumber)
{
    // Zero, a negative number and a word that is no number.
    for (const QString &value : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("soon")}) {
        QProcess process;
        process.start(QStringLiteral(DEV_BACKEND_BINARY), {QStringLiteral("--idle-timeout"), value});
        // A server that accepted the value would go on running, and this wait would fail.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2) << value.toStdString();
    }
}

} // namespace
