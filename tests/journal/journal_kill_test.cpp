/*
 * Kills a separate writer process again and again on one database file and checks that what it had
 * reported as written is still there. A round runs the writer until it has reported a chosen
 * number of events, parses its output, and looks up the reports gathered so far in the weighings
 * and journal tables. The journal verifier then checks the same file, which the next round goes on
 * writing to.
 */
#include "features/integrity/data/weighing_journal_verifier.h"
#include "database/raw_database_file.h"
#include "support/killed_writer.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace {

using Report = std::tuple<qint64, QString, QString>;

// Complete "<id> <code> <event>" lines; a line cut by the kill is not a report.
std::vector<Report> reportsIn(const QByteArray &output)
{
    std::vector<Report> reports;
    for (const QList<QByteArray> &fields : KilledWriter::completeLines(output, 3)) {
        reports.emplace_back(fields[0].toLongLong(), QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2]));
    }
    return reports;
}

QByteArray runAndKill(const QString &databasePath, int reportsBeforeKill)
{
    return KilledWriter::runAndKill(QStringLiteral(JOURNAL_KILL_WRITER), databasePath, reportsBeforeKill);
}

TEST(JournalKillTest, aWriterKilledWhileItRecordsAndCompletesNeverLeavesARowWithoutItsEvent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvelo.db"));
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    QRandomGenerator random(seed);

    std::vector<Report> reported;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Rounds 0, 10, 20 and so on ask for no report before the kill, so it can fall while the
        // file is still being set up. The others ask for 1 to 11, since the upper bound is
        // excluded.
        const int reportsBeforeKill = round % 10 == 0 ? 0 : random.bounded(1, 12);
        const auto reports = reportsIn(runAndKill(path, reportsBeforeKill));
        EXPECT_GE(int(reports.size()), reportsBeforeKill);
        reported.insert(reported.end(), reports.begin(), reports.end());

        {
            RawDatabaseFile file(path);
            ASSERT_EQ(file.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
            // With no report so far the tables may not exist yet, and the queries below would
            // fail.
            if (reported.empty()) {
                continue;
            }
            std::set<std::pair<qint64, QString>> rows;
            for (const auto &row : file.rows(QStringLiteral("SELECT id, weighing_code FROM weighings"))) {
                rows.emplace(row[0].toLongLong(), row[1].toString());
            }
            std::set<std::pair<qint64, QString>> events;
            for (const auto &row : file.rows(QStringLiteral("SELECT weighing_id, kind FROM weighing_journal"))) {
                events.emplace(row[0].toLongLong(), row[1].toString());
            }
            // Checked one way only: a kill between a finished write and its printed line leaves a
            // row or event that was never reported.
            for (const auto &[id, code, event] : reported) {
                EXPECT_TRUE(rows.count({id, code})) << "reported weighing " << id << " " << code.toStdString() << " is missing";
                const QString kind = event == QLatin1String("first") ? QStringLiteral("first_weight") : QStringLiteral("second_weight");
                EXPECT_TRUE(events.count({id, kind})) << "reported " << kind.toStdString() << " of " << id << " has no event";
            }
        }
        // A hot journal left by the kill has been rolled back by the connection above.
        const JournalVerification verification = WeighingJournalVerifier::verifyFile(path);
        ASSERT_TRUE(verification.intact()) << verification.findings.value(0).detail.toStdString();
    }
    // The 90 rounds with a random count average 6 reports, about 540 in all, so 200 leaves wide
    // room for chance.
    EXPECT_GT(reported.size(), 200u);
}

} // namespace
