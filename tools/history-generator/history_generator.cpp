/*
 * Builds a test database in two stages. fill() lets AppDatabase create the schema, then opens the
 * file again through a thin SQLite wrapper and inserts reference rows followed by weighings in one
 * transaction. The weighings refer to users, farmers and products by numbers counted from 1, so
 * the reference rows must go in first and are expected to have received those ids. journal() is a
 * separate step for a file already filled, and works through the application's own connection and
 * journal classes.
 */
#include "history_generator.h"

#include "core/database/app_database.h"
#include "core/database/journal/weighing_journal.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/sqlite/sqlite_transaction.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

#include <sqlite3.h>

#include <stdexcept>

namespace {

const QStringList villages = {"Daloa", "Issia", "Soubré", "Gagnoa", "Méagui", "Duékoué", "Vavoua", "Sinfra"};
const QStringList containers = {"Sac de jute", "Sac plastique", "Caisse", "Vrac", "Panier"};
const QStringList firstNames = {"Awa", "Yao", "Kouassi", "Aya", "Koffi", "Adjoua", "Konan", "Amenan", "Drissa", "Fanta"};
const QStringList lastNames = {"Kone", "N'Guessan", "Traoré", "Kouamé", "Ouattara", "Bamba", "Diabaté", "Yapi"};

class Sqlite {
public:
    explicit Sqlite(const QString &path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &_db) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
    }
    ~Sqlite() { sqlite3_close(_db); }
    void exec(const char *sql)
    {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
    }
    // The caller owns the statement and must finalize it before this object goes, since
    // sqlite3_close() refuses to close a connection that still has statements.
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
        return statement;
    }
    void run(sqlite3_stmt *statement)
    {
        // An INSERT without RETURNING yields no rows, so SQLITE_DONE is its one successful result.
        if (sqlite3_step(statement) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
        // A reset makes the statement ready for the next row but keeps its bindings: a column not
        // bound again would repeat the previous row's value.
        sqlite3_reset(statement);
    }

private:
    sqlite3 *_db = nullptr;
};

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `utf8` is destroyed on
    // return, before the statement runs.
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void addReferenceData(Sqlite &db, QRandomGenerator &random)
{
    // Three users, matching the range 1 to 3 from which addWeighings() draws user_id.
    db.exec("INSERT INTO users (username, password_hash, role) VALUES ('admin', 'x', 'admin'), "
            "('pont1', 'x', 'operator'), ('pont2', 'x', 'operator')");
    sqlite3_stmt *farmer = db.prepare("INSERT INTO farmers (name, phone, address) VALUES (?, ?, ?)");
    for (int i = 0; i < HistoryGenerator::producerCount; ++i) {
        bindText(farmer, 1, firstNames[random.bounded(firstNames.size())] + ' ' + lastNames[random.bounded(lastNames.size())]);
        // Padded to eight digits: a draw of 1234 gives "0700001234".
        bindText(farmer, 2, QStringLiteral("07%1").arg(random.bounded(100000000), 8, 10, QLatin1Char('0')));
        bindText(farmer, 3, villages[random.bounded(villages.size())]);
        db.run(farmer);
    }
    sqlite3_finalize(farmer);
    sqlite3_stmt *product = db.prepare("INSERT INTO products (name, code, unit_price) VALUES (?, ?, ?)");
    for (int i = 0; i < HistoryGenerator::productCount; ++i) {
        bindText(product, 1, QStringLiteral("Produit %1").arg(i + 1));
        bindText(product, 2, QStringLiteral("P%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        sqlite3_bind_double(product, 3, 500 + random.bounded(2000));
        db.run(product);
    }
    sqlite3_finalize(product);
    for (const QString &name : containers) {
        // The name is put straight into the SQL text, so an entry added to `containers` must hold
        // no apostrophe.
        db.exec(QStringLiteral("INSERT INTO weighing_containers (name, tare_weight) VALUES ('%1', 0.8)").arg(name).toUtf8());
    }
}

void addWeighings(Sqlite &db, QRandomGenerator &random, int count)
{
    sqlite3_stmt *weighing = db.prepare(
        "INSERT INTO weighings (weighing_code, weighing_date1, weight1, weighing_date2, weight2, net_weight, refraction, "
        "refracted_weight, movement, origin, transporter, container, license_plate, farmer_id, user_id, product_id, "
        "product_price, status, cancellation_reason, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Entrée', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const qint64 end = QDateTime::currentSecsSinceEpoch();
    const qint64 start = end - 3LL * 365 * 24 * 3600;
    QDate day;
    int ofTheDay = 0;
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing keeps the spacing even in whole seconds: with a count of 4
        // the rows fall at 0, 1/4, 1/2 and 3/4 of the period. The times never go backwards, which
        // the daily numbering below relies on. A count of 0 skips the loop, and with it the
        // division.
        const qint64 first = start + (end - start) * i / count;
        const QDate date = QDateTime::fromSecsSinceEpoch(first).date();
        // Numbering restarts at 1 when the date changes; `day` starts as a null date, so the first
        // row gets 1 too. The third weighing of 15 December 2025 is coded "20251215-0003".
        ofTheDay = date == day ? ofTheDay + 1 : 1;
        day = date;
        const quint32 roll = random.bounded(100);
        // Of the draws 0 to 99, 0-89 complete the weighing, 90-96 leave it pending and 97-99
        // cancel it: 90, 7 and 3 percent.
        const QString status = roll < 90 ? "completed" : roll < 97 ? "in_progress" : "cancelled";
        const double weight1 = 2000 + random.bounded(20000) / 1.0 + random.bounded(1000) / 1000.0;
        bindText(weighing, 1, QStringLiteral("%1-%2").arg(date.toString("yyyyMMdd")).arg(ofTheDay, 4, 10, QLatin1Char('0')));
        sqlite3_bind_int64(weighing, 2, first);
        sqlite3_bind_double(weighing, 3, weight1);
        // A completion writes the second date and the update time from the same clock reading.
        const qint64 second = first + 600 + random.bounded(3600);
        if (status == "completed") {
            // At most 1999, while the first weight is at least 2000, so the net weight stays
            // positive.
            const double weight2 = 1500 + random.bounded(500);
            const double refraction = random.bounded(6);
            const double net = weight1 - weight2;
            sqlite3_bind_int64(weighing, 4, second);
            sqlite3_bind_double(weighing, 5, weight2);
            sqlite3_bind_double(weighing, 6, net);
            sqlite3_bind_double(weighing, 7, refraction);
            // Refraction is a percentage from 0 to 5: a net weight of 1000 with 5 gives 950.
            sqlite3_bind_double(weighing, 8, net * (1 - refraction / 100));
        } else {
            // Nulls are bound explicitly, or the row would inherit the second weighing of an
            // earlier completed one.
            for (int column = 4; column <= 8; ++column) {
                sqlite3_bind_null(weighing, column);
            }
        }
        bindText(weighing, 9, villages[random.bounded(villages.size())]);
        bindText(weighing, 10, QStringLiteral("Transports %1").arg(lastNames[random.bounded(lastNames.size())]));
        bindText(weighing, 11, containers[random.bounded(containers.size())]);
        bindText(weighing, 12, QStringLiteral("%1 %2 CI").arg(random.bounded(10000)).arg(QChar('A' + random.bounded(26))));
        sqlite3_bind_int64(weighing, 13, 1 + random.bounded(HistoryGenerator::producerCount));
        sqlite3_bind_int64(weighing, 14, 1 + random.bounded(3));
        sqlite3_bind_int64(weighing, 15, 1 + random.bounded(HistoryGenerator::productCount));
        sqlite3_bind_double(weighing, 16, 500 + random.bounded(2000));
        bindText(weighing, 17, status);
        if (status == "cancelled") {
            bindText(weighing, 18, QStringLiteral("Erreur de saisie"));
        } else {
            sqlite3_bind_null(weighing, 18);
        }
        sqlite3_bind_int64(weighing, 19, first);
        // A pending weighing has no update time. A cancelled one has, although its second weighing
        // date stays null.
        if (status == "in_progress") {
            sqlite3_bind_null(weighing, 20);
        } else {
            sqlite3_bind_int64(weighing, 20, second);
        }
        db.run(weighing);
    }
    sqlite3_finalize(weighing);
}

// Turns an exception into text, with an empty string for success. The settings themselves are
// dropped; the call is made for its effect on the file. The database is held by reference and must
// outlive the task, which fill() ensures by waiting for it.
QCoro::Task<QString> createSchema(AppDatabase &database)
{
    try {
        co_await database.getCompanySettings();
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

} // namespace

void HistoryGenerator::fill(const QString &filePath, int weighingCount, quint32 seed)
{
    {
        // The inner block destroys this object before the second connection opens the file.
        AppDatabase schema(filePath);
        const QString error = QCoro::waitFor(createSchema(schema));
        if (!error.isEmpty()) {
            throw std::runtime_error(error.toStdString());
        }
    }
    // The seed fixes the random draws, but not the dates, which are counted back from the current
    // time.
    QRandomGenerator random(seed);
    Sqlite db(filePath);
    // One transaction spares a commit per row, and a throw before COMMIT leaves no rows behind.
    db.exec("BEGIN");
    addReferenceData(db, random);
    addWeighings(db, random, weighingCount);
    db.exec("COMMIT");
}

void HistoryGenerator::journal(const QString &filePath, int eventsPerWeighing)
{
    constexpr qint64 journaledAt = 1765440000; // a fixed moment (2025-12-11): two runs make the same file
    SqliteConnection connection;
    connection.open(filePath);
    // Each round commits by itself and is stamped one second after the previous one, so a failure
    // in a later round keeps the earlier ones.
    for (int round = 0; round < eventsPerWeighing; ++round) {
        SqliteTransaction transaction(connection);
        WeighingJournal::appendOpeningEvents(connection, journaledAt + round);
        transaction.commit();
    }
    connection.close();
}
