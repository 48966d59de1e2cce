/*
 * Opens an SQLite file straight through the C API and hands its content to tests as Qt values or
 * as text. Queries go through rows(), on which scalar(), rowsText() and dump() are built;
 * execute() wraps tryExecute() and turns its error text into a test failure. Both paths use the
 * one connection that the constructor opens and the destructor closes.
 */
#include "database/raw_database_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

RawDatabaseFile::RawDatabaseFile(const QString &filePath)
{
    EXPECT_EQ(sqlite3_open(filePath.toUtf8().constData(), &_database), SQLITE_OK);
}

RawDatabaseFile::~RawDatabaseFile()
{
    // Also runs after a failed open: SQLite may hand back a handle even then, and closing a null
    // one does nothing.
    sqlite3_close(_database);
}

void RawDatabaseFile::execute(const QString &sql)
{
    const QString error = tryExecute(sql);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString() << "\n" << sql.toStdString();
}

QString RawDatabaseFile::tryExecute(const QString &sql)
{
    char *error = nullptr;
    // Runs several statements separated by semicolons and stops at the first error. Those before
    // it keep their effect unless the text opened a transaction.
    sqlite3_exec(_database, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = error ? QString::fromUtf8(error) : QString();
    // The text belongs to SQLite's allocator, so it is copied above before being freed here;
    // freeing null does nothing.
    sqlite3_free(error);
    return message;
}

std::vector<QVariantList> RawDatabaseFile::rows(const QString &sql)
{
    std::vector<QVariantList> result;
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // With no tail pointer asked for, only the first statement of the text is compiled and run.
    if (sqlite3_prepare_v2(_database, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(_database) << "\n" << sql.toStdString();
        return result;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_NULL: row.append(QVariant()); break;
            case SQLITE_INTEGER: row.append(qint64(sqlite3_column_int64(statement, i))); break;
            case SQLITE_FLOAT: row.append(sqlite3_column_double(statement, i)); break;
            default:
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            }
        }
        result.push_back(row);
    }
    sqlite3_finalize(statement);
    return result;
}

QVariant RawDatabaseFile::scalar(const QString &sql)
{
    const auto result = rows(sql);
    // No row and a NULL in the first column both give a null QVariant, which toInt() reads as 0.
    return result.empty() || result.front().isEmpty() ? QVariant() : result.front().front();
}

QString RawDatabaseFile::rowsText(const QString &sql)
{
    QStringList lines;
    for (const auto &row : rows(sql)) {
        QStringList values;
        for (const auto &value : row) {
            // A NULL becomes empty text: the row 1, NULL, 'a' reads "1||a".
            values.append(value.toString());
        }
        lines.append(values.join(QLatin1Char('|')));
    }
    return lines.join(QLatin1Char('\n'));
}

QString RawDatabaseFile::dump()
{
    QStringList lines;
    lines.append(QStringLiteral("user_version=%1").arg(scalar(QStringLiteral("PRAGMA user_version")).toString()));
    // Ordering by name keeps the dump independent of the order in which objects were created.
    const auto tables = rows(QStringLiteral("SELECT name, sql, type FROM sqlite_master ORDER BY name"));
    for (const auto &table : tables) {
        lines.append(table[1].toString());
        const QString name = table[0].toString();
        // Indexes, triggers and views add only their SQL text, since their rows are not read.
        if (table[2].toString() != QLatin1String("table")) {
            continue;
        }
        for (const auto &row : rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name))) {
            QStringList values;
            for (const auto &value : row) {
                // Unlike rowsText(), NULL is spelled out here, so a change between NULL and empty
                // text shows up in a comparison.
                values.append(value.isNull() ? QStringLiteral("NULL") : value.toString());
            }
            lines.append(QStringLiteral("  ") + values.join(QLatin1Char('|')));
        }
    }
    return lines.join(QLatin1Char('\n'));
}
