#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

struct sqlite3;

// Direct access to a database file beside AppDatabase, to build old files from SQL text and to
// look at what AppDatabase wrote.
class RawDatabaseFile {
public:
    explicit RawDatabaseFile(const QString &filePath);
    ~RawDatabaseFile();
    RawDatabaseFile(const RawDatabaseFile &) = delete;
    RawDatabaseFile &operator=(const RawDatabaseFile &) = delete;

    // Runs the statements; fails the test on error.
    void execute(const QString &sql);
    // Runs the statements and returns SQLite's error text, empty on success.
    QString tryExecute(const QString &sql);
    // Every row of a query, each column as a QVariant (null, qint64, double or QString).
    std::vector<QVariantList> rows(const QString &sql);
    QVariant scalar(const QString &sql);
    // Every row of a query as one line, its values separated by "|".
    QString rowsText(const QString &sql);
    // Schema and content in a stable text form, to compare a file before and after.
    QString dump();

private:
    sqlite3 *_database = nullptr;
};
