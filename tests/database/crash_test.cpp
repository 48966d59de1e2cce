/*
 * Kills a process that keeps inserting weighings and checks that the database file survives. Each
 * of the 30 rounds runs the writer on the same file, collects the inserts it printed before dying,
 * then opens the file directly to test its integrity and look up the reported rows. The list of
 * reports grows over the rounds, so a later kill that loses an older row is noticed too.
 */
#include "database/raw_database_file.h"
#include "support/killed_writer.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Insert = std::pair<qint64, QString>;

// Complete "<id> <code>" lines; a line cut by the kill is not a report.
std::vector<Insert> reportedInserts(const QByteArray &output)
{
    std::vector<Insert> inserts;
    for (const QList<QByteArray> &fields : KilledWriter::completeLines(output, 2)) {
        inserts.emplace_back(fields[0].toLongLong(), QString::fromUtf8(fields[1]));
    }
    return inserts;
}

QByteArray runAndKill(const QString &databasePath, int reportsBeforeKill)
{
    return KilledWriter::runAndKill(QStringLiteral(DATABASE_CRASH_WRITER), databasePath, reportsBeforeKill);
}

TEST(CrashTest, killingTheWriterAtRandomMomentsNeverLosesAReportedInsertNorDamagesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvelo.db"));
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    QRandomGenerator random(seed);

    std::vector<Insert> reported;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Rounds 0, 10 and 20 ask for no report before the kill; the others ask for 1 to 39, as
        // bounded() excludes its upper end.
        const int reportsBeforeKill = round % 10 == 0 ? 0 : random.bounded(1, 40);
        const auto inserts = reportedInserts(runAndKill(path, reportsBeforeKill));
        EXPECT_GE(int(inserts.size()), reportsBeforeKill);
        reported.insert(reported.end(), inserts.begin(), inserts.end());

        RawDatabaseFile file(path);
        EXPECT_EQ(file.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
        // Until an insert is reported the table may not exist, so the query below could fail.
        if (reported.empty()) {
            continue;
        }
        const auto rows = file.rows(QStringLiteral("SELECT id, weighing_code FROM weighings ORDER BY id"));
        // The kill can fall between a finished insert and its printed line, so the file may hold
        // more rows than were reported.
        ASSERT_GE(rows.size(), reported.size());
        std::vector<Insert> stored;
        for (const auto &row : rows) {
            stored.emplace_back(row[0].toLongLong(), row[1].toString());
        }
        for (const auto &insert : reported) {
            EXPECT_TRUE(std::binary_search(stored.begin(), stored.end(), insert))
                << "reported insert " << insert.first << " " << insert.second.toStdString() << " is missing";
        }
    }
    EXPECT_GT(reported.size(), 100u);
}

} // namespace
