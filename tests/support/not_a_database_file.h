#pragma once

#include <QFile>
#include <QString>

// Writes a file that SQLite refuses as a database, so that every operation on it fails inside
// SQLite. Returns false when the file could not be written.
inline bool writeNotADatabaseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    return file.write(QByteArray(4096, 'x')) == 4096;
}
