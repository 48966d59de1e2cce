/*
 * Drives the sqlite3 shell through its standard input; release() does nothing once the shell has
 * ended, so the destructor may follow an explicit call.
 */
#include "database_lock_holder.h"

#include <QStandardPaths>

bool DatabaseLockHolder::lock(const QString &file)
{
    _shell.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {file});
    if (!_shell.waitForStarted(timeoutMs)) {
        return false;
    }
    _shell.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    QByteArray output;
    // Output can arrive in pieces, and the timeout applies to each wait separately.
    while (!output.contains("locked") && _shell.waitForReadyRead(timeoutMs)) {
        output += _shell.readAllStandardOutput();
    }
    return output.contains("locked");
}

void DatabaseLockHolder::release()
{
    if (_shell.state() == QProcess::NotRunning) {
        return;
    }
    _shell.write("COMMIT;\n.quit\n");
    _shell.closeWriteChannel();
    _shell.waitForFinished(timeoutMs);
}
