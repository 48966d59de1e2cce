// The scale simulator itself: every end-to-end test of the scale link relies on what it sends.
#include "scale_test_support.h"

#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace {

QTcpSocket *connectTo(const QString &portName, QObject *parent)
{
    const QUrl url(portName);
    auto *socket = new QTcpSocket(parent);
    socket->connectToHost(url.host(), static_cast<quint16>(url.port()));
    return socket;
}

// Clients that come, take a few bytes and leave with a reset, one after another, while frames go
// out: a write that fails ends its client in the middle of the simulator's loop over its clients.
TEST(ScaleSimulatorTest, clientsThatLeaveWhileFramesGoOutDisturbNoOther)
{
    ScaleSimProcess simulator;
    const QString portName = simulator.start(simOptions({"--mode", "constant", "--weight", "12.5", "--rate", "500", "--split", "4"}));
    ASSERT_FALSE(portName.isEmpty());
    QObject owner;
    QTcpSocket *steady = connectTo(portName, &owner);
    QByteArray steadyBytes;
    QObject::connect(steady, &QTcpSocket::readyRead, &owner, [&] { steadyBytes += steady->readAll(); });

    constexpr int leavers = 300;
    int left = 0;
    const auto comeAndLeave = [&](auto &self) -> void {
        QTcpSocket *leaver = connectTo(portName, &owner);
        QObject::connect(leaver, &QTcpSocket::readyRead, &owner, [&, leaver] {
            if (leaver->bytesAvailable() < 4 || leaver->state() != QAbstractSocket::ConnectedState) {
                return;
            }
            // No linger: the socket ends with a reset, and the simulator's next write to it fails.
            const linger reset{1, 0};
            ::setsockopt(static_cast<int>(leaver->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            leaver->abort();
            leaver->deleteLater();
            if (++left < leavers) {
                self(self);
            }
        });
    };
    for (int i = 0; i < 8; ++i) {
        comeAndLeave(comeAndLeave);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return left >= leavers; }, generousMs));

    const QList<QByteArray> lines = steadyBytes.split('\n');
    ASSERT_GT(lines.size(), 100);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        ASSERT_EQ(lines[i] + '\n', QByteArray("ST,GS,+0012.50kg\r\n")) << "line " << i;
    }
}

TEST(ScaleSimulatorTest, aSerialPortThatCannotBeOpenedIsRefusedWithItsReason)
{
    const auto [status, error] = ScaleSimProcess::runToEnd(simOptions({"--listen", "127.0.0.1:0", "--serial", "/dev/tarvelo-no-such-port"}));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(error.startsWith(QStringLiteral("impossible d'ouvrir le port /dev/tarvelo-no-such-port: "))) << error.toStdString();
}

// A scripted sequence starts with the first client, plays its frames in order, repeats a frame
// marked "*N" N times, and then holds the last frame.
TEST(ScaleSimulatorTest, aScriptedSequenceIsPlayedInOrderThenItsLastFrameHeld)
{
    ScaleSimProcess simulator;
    const QString portName = simulator.start(
        {QStringLiteral("--frames"), QStringLiteral("US,GS,+0010.00kg*2;ST,GS,-0000.20kg;+0012.5 kg"), QStringLiteral("--rate"),
         QStringLiteral("100")});
    ASSERT_FALSE(portName.isEmpty());
    QObject owner;
    QTcpSocket *client = connectTo(portName, &owner);
    QByteArray bytes;
    QObject::connect(client, &QTcpSocket::readyRead, &owner, [&] { bytes += client->readAll(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bytes.count('\n') >= 6; }, generousMs));
    EXPECT_TRUE(bytes.startsWith("US,GS,+0010.00kg\r\nUS,GS,+0010.00kg\r\nST,GS,-0000.20kg\r\n+0012.5 kg\r\n+0012.5 kg\r\n+0012.5 kg\r\n"))
        << bytes.toStdString();
}

TEST(ScaleSimulatorTest, aMalformedSequenceIsRefusedWithTheUsage)
{
    for (const char *frames : {"", "ST,GS,+0001.00kg;", "ST,GS,+0001.00kg*0", "ST,GS,+0001.00kg*x", "*3", "A*2000000"}) {
        SCOPED_TRACE(frames);
        const auto [status, error] = ScaleSimProcess::runToEnd({QStringLiteral("--frames"), QString::fromLatin1(frames)});
        EXPECT_EQ(status, 2);
        EXPECT_TRUE(error.startsWith(QStringLiteral("option invalide: --frames"))) << error.toStdString();
    }
}

} // namespace
