/*
 * Fills the farmers, products and weighings tables through SQLite's C interface, in a single
 * transaction. Writer holds the connection and commits when it is destroyed; HistoryDice makes the
 * random choices from one seeded generator. Farmers and products go in first, and the weighings
 * then refer to them by ids counted from 1, so the tables must start empty. Adding, removing or
 * moving a draw changes the history that a given seed produces.
 */
#include "support/random_weighing_history.h"

#include <QDate>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QTime>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <variant>
#include <vector>

namespace {

// The length of this list is also the highest farmer id that reference() takes as existing, so a
// name can be added here alone.
const QStringList farmerNames = {
    QStringLiteral("Élodie Traoré"), QStringLiteral("élodie traoré"), QStringLiteral("ÉLODIE TRAORÉ"),
    QStringLiteral("Dupont & Fils"), QStringLiteral("<b>Koné</b>"), QStringLiteral("KONÉ"), QStringLiteral("koné"),
    QStringLiteral("Ouédraogo \"Le Grand\""), QStringLiteral("l'Açaí"), QStringLiteral(""), QStringLiteral("Zoungrana"),
    QStringLiteral("Ñandú Œuvre"), QStringLiteral("zoungrana"),
};
const QStringList productNames = {
    QStringLiteral("Cacao"), QStringLiteral("cacao"), QStringLiteral("Café"), QStringLiteral("CAFÉ"),
    QStringLiteral("Anacarde"), QStringLiteral("Karité"), QStringLiteral(""), QStringLiteral("Maïs"),
};
// Units of sale that give an amount payable (any letter case, spaces around) and some that do not.
const QStringList productUnits = {
    QStringLiteral("kg"), QStringLiteral(" T "), QStringLiteral("tonne"), QStringLiteral("g"),
    QStringLiteral("sac"), QStringLiteral("KG"), QStringLiteral("Tonne"), QStringLiteral("pièce"),
};
// Repeated entries are weights: of ten equally likely draws, three are completed, two in progress,
// two cancelled, and one each pending, empty and unknown.
const QStringList statuses = {
    QStringLiteral("completed"), QStringLiteral("completed"), QStringLiteral("completed"), QStringLiteral("in_progress"),
    QStringLiteral("in_progress"), QStringLiteral("pending"), QStringLiteral(""), QStringLiteral("cancelled"),
    QStringLiteral("cancelled"), QStringLiteral("unknown"),
};

using SqlValue = std::variant<std::monostate, qint64, double, QString>;

// One connection whose transaction stays open as long as the object lives; other connections see
// the rows only after the destructor's COMMIT.
class Writer {
public:
    explicit Writer(const QString &filePath)
    {
        if (sqlite3_open(filePath.toUtf8().constData(), &_database) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << filePath.toStdString();
        }
        // Foreign keys are off because some weighings refer to rows that do not exist. SQLite
        // ignores that setting inside a transaction, so it has to come before BEGIN.
        execute("PRAGMA foreign_keys = OFF; PRAGMA synchronous = OFF; BEGIN");
    }
    ~Writer()
    {
        execute("COMMIT");
        sqlite3_close(_database);
    }

    void execute(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(_database, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << error;
            sqlite3_free(error);
        }
    }

    void insert(const char *sql, const std::vector<SqlValue> &values)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(_database, sql, -1, &statement, nullptr);
        for (int i = 0; i < int(values.size()); ++i) {
            // SQLite numbers statement parameters from 1, the vector from 0.
            bind(statement, i + 1, values[i]);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            ADD_FAILURE() << sqlite3_errmsg(_database);
        }
        sqlite3_finalize(statement);
    }

private:
    static void bind(sqlite3_stmt *statement, int index, const SqlValue &value)
    {
        if (const auto *number = std::get_if<qint64>(&value)) {
            sqlite3_bind_int64(statement, index, *number);
        } else if (const auto *real = std::get_if<double>(&value)) {
            sqlite3_bind_double(statement, index, *real);
        } else if (const auto *text = std::get_if<QString>(&value)) {
            const QByteArray utf8 = text->toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone before the
            // statement is stepped.
            sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
    }

    sqlite3 *_database = nullptr;
};

class HistoryDice {
public:
    HistoryDice(const QDateTime &now, quint32 seed) : _now(now), _random(seed) {}

    bool chance(int percent) { return int(_random.bounded(100)) < percent; }
    int below(int limit) { return int(_random.bounded(limit)); }

    // One of the instants where a period bound can be got wrong, or an ordinary past moment.
    std::optional<QDateTime> instant()
    {
        const QDateTime today(_now.date(), QTime(0, 0));
        // Qt counts days from Monday as 1 to Sunday as 7, so a Wednesday goes back 1 - 3 = -2 days
        // and a Monday stays.
        const QDate monday = _now.date().addDays(1 - _now.date().dayOfWeek());
        const QDateTime weekStart(monday, QTime(0, 0));
        const QDateTime monthStart(QDate(_now.date().year(), _now.date().month(), 1), QTime(0, 0));
        // Values 0 to 10 each pick a special case; 11, 12 and 13 fall to the default, so 3 draws
        // in 14 are ordinary moments of the last 120 days.
        switch (below(14)) {
        case 0: return std::nullopt;
        case 1: return today;
        case 2: return today.addSecs(-1);
        case 3: return today.addSecs(-60);
        case 4: return weekStart;
        case 5: return weekStart.addSecs(-1);
        case 6: return monthStart;
        case 7: return monthStart.addSecs(-1);
        case 8: return _now.addDays(1 + below(30));
        case 9: return _now;
        // The last second of a 24-hour day, 23:59:59, which can lie after the given moment.
        case 10: return today.addSecs(86399);
        default: return _now.addSecs(-qint64(_random.bounded(86400 * 120)));
        }
    }

    // Steps of a tenth, from 50.0 to 30049.9.
    double weight() { return double(_random.bounded(300000)) / 10.0 + 50.0; }

private:
    QDateTime _now;
    QRandomGenerator _random;
};

SqlValue seconds(const std::optional<QDateTime> &moment)
{
    return moment ? SqlValue(qint64(moment->toSecsSinceEpoch())) : SqlValue();
}

SqlValue maybe(bool present, SqlValue value)
{
    return present ? value : SqlValue();
}

// About 8 in 100 references are NULL and 4 in 100 of the others point past the last row. With 13
// farmers the missing id is 1013 and the existing ones run from 1 to 13.
SqlValue reference(HistoryDice &dice, qint64 count)
{
    if (dice.chance(8)) {
        return {};
    }
    if (dice.chance(4)) {
        return qint64(count + 1000); // a row that does not exist (deleted, or never synchronised)
    }
    return qint64(1 + dice.below(int(count)));
}

void insertWeighing(Writer &writer, HistoryDice &dice, int index)
{
    const QString status = statuses[dice.below(int(statuses.size()))];
    // Completed weighings always have a second weighing, cancelled ones about half the time, the
    // other statuses never.
    const bool secondWeighed = status == QLatin1String("completed") || (status == QLatin1String("cancelled") && dice.chance(50));
    const std::optional<QDateTime> date1 = dice.instant();
    const std::optional<QDateTime> date2 = secondWeighed ? dice.instant() : std::nullopt;
    const double weight1 = dice.weight();
    const double weight2 = dice.weight();
    // Three in ten have no refraction; of the rest, three in ten have exactly 0, to keep zero
    // apart from missing, and the others range from 0.0 to 9.9 percent.
    const std::optional<double> refraction = dice.chance(30) ? std::nullopt
        : dice.chance(30)                                     ? std::optional<double>(0.0)
                                                              : std::optional<double>(double(dice.below(100)) / 10.0);
    // One in ten weighings with both weights still lacks its net weight, so a reader cannot count
    // on finding it.
    const bool hasNet = secondWeighed && !dice.chance(10);
    const double net = qAbs(weight1 - weight2);
    // The refracted weight takes the percentage off the net: 200 at 2.5 gives 195. It needs both
    // values and is NULL otherwise; value_or(0) is there because the product is computed before
    // maybe() can discard it.
    writer.insert(
        "INSERT INTO weighings (weighing_code, weighing_date1, weight1, weighing_date2, weight2, net_weight, refraction,"
        " refracted_weight, farmer_id, product_id, user_id, product_price, status, license_plate)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {QStringLiteral("R-%1").arg(index, 6, 10, QLatin1Char('0')), seconds(date1), maybe(!dice.chance(5), weight1),
         seconds(date2), maybe(secondWeighed, weight2), maybe(hasNet, net),
         refraction ? SqlValue(*refraction) : SqlValue(),
         maybe(hasNet && refraction, net * (1.0 - refraction.value_or(0) / 100.0)),
         reference(dice, farmerNames.size()), reference(dice, productNames.size()), maybe(dice.chance(50), qint64(1)),
         maybe(dice.chance(70), double(dice.below(2000))), status, QStringLiteral("AB-%1").arg(index)});
}

} // namespace

void RandomWeighingHistory::fill(const QString &filePath, const QDateTime &now, int weighingCount, quint32 seed)
{
    Writer writer(filePath);
    HistoryDice dice(now, seed);
    for (const QString &name : farmerNames) {
        writer.insert("INSERT INTO farmers (name) VALUES (?)", {name});
    }
    for (qsizetype i = 0; i < productNames.size(); ++i) {
        // The modulo starts the units again if there are ever more products than units.
        writer.insert("INSERT INTO products (name, unit_price, unit) VALUES (?, ?, ?)",
                      {productNames[i], 500.0, productUnits[i % productUnits.size()]});
    }
    for (int i = 0; i < weighingCount; ++i) {
        insertWeighing(writer, dice, i);
    }
}
