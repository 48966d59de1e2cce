/*
 * Starts a child process, gathers its standard output until enough newlines have come, kills it,
 * and splits such output into records.
 */
#include "support/killed_writer.h"

#include <QProcess>
#include <gtest/gtest.h>

QByteArray KilledWriter::runAndKill(const QString &program, const QString &databasePath, int reportsBeforeKill)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(program, {databasePath});
    EXPECT_TRUE(writer.waitForStarted(30000));
    QByteArray output;
    while (output.count('\n') < reportsBeforeKill && writer.state() == QProcess::Running) {
        if (!writer.waitForReadyRead(60000)) {
            ADD_FAILURE() << "the writer reported nothing for a minute";
            break;
        }
        output += writer.readAllStandardOutput();
    }
    EXPECT_EQ(writer.state(), QProcess::Running) << "the writer stopped on its own";
    writer.kill();
    EXPECT_TRUE(writer.waitForFinished(30000));
    // What the pipe still held at the kill was printed before it, so it belongs to the result.
    output += writer.readAllStandardOutput();
    return output;
}

QList<QList<QByteArray>> KilledWriter::completeLines(const QByteArray &output, int fieldCount)
{
    QList<QList<QByteArray>> complete;
    const QList<QByteArray> lines = output.split('\n');
    // The part after the last newline is the final element, so the loop stops one short: "1 a\n2
    // b\n3" yields two lines and drops the "3".
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() == fieldCount) {
            complete.append(fields);
        }
    }
    return complete;
}
