// The spreadsheet export written to a file and read back by a strict CSV reader: the byte-order
// mark, ";" between fields, quoted fields where a name holds a separator, a quote or a line break,
// the decimal comma, the dates and the amount payable.
#include "export_test_weighings.h"
#include "strict_csv.h"

#include "features/statistics/data/services/weighings_csv_document.h"
#include "features/statistics/data/services/weighings_export_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ExportTestWeighings;

class WeighingsCsvDocumentTest : public ::testing::Test {
protected:
    // Writes the export as the application does and reads it back; the byte-order mark first.
    QList<QStringList> writeAndRead(const QList<WeighingEntity> &weighings)
    {
        const QString path = dir.filePath(QStringLiteral("pesees.csv"));
        // write() returns the error, if there is one, so nullopt means success.
        EXPECT_EQ(WeighingsExportFile::write(WeighingsExportFormat::csv, path, {}, weighings, generatedAt), std::nullopt);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
        const QString text = QString::fromUtf8(bytes.mid(3));
        // fromUtf8() replaces invalid bytes with a substitute character, so encoding the text
        // again gives other bytes if the file was not valid UTF-8.
        EXPECT_EQ(text.toUtf8(), bytes.mid(3)) << "not valid UTF-8";
        QString error;
        const std::optional<QList<QStringList>> rows = StrictCsv::read(text, error);
        EXPECT_TRUE(rows) << error.toStdString();
        // A refused file becomes an empty list, on which the size assertion of the calling test
        // stops before it indexes a row.
        return rows.value_or(QList<QStringList>());
    }

    QTemporaryDir dir;
};

TEST_F(WeighingsCsvDocumentTest, NamesWithAccentsQuotesSemicolonsAndLineBreaksReadBackAsWritten)
{
    WeighingEntity awkward = completed(QStringLiteral("20250115-0001"), QStringLiteral("15/01/2025 14:00"), 840.0,
                                       QStringLiteral("Ouédraogo \"Le Grand\"; fils"), QStringLiteral("Café\r\nde Man"));
    awkward.container = QStringLiteral("Sac; jute");
    // The lone LF is accepted by the strict reader because it stands inside quotes; outside them
    // it would be refused.
    awkward.licensePlate = QStringLiteral("AB \"12\"\nCD");
    awkward.userName = QStringLiteral("Élodie Traoré");
    awkward.refraction = 2.5;
    // 840 less 2.5 % is 840 - 21 = 819, the weight that the amount is then computed from.
    awkward.refractedWeight = 819.0;
    awkward.productPrice = 12.75;
    // 1840.25 - 1000.25 = 840, so the replaced weights still agree with the net weight given
    // above.
    awkward.weight1 = 1840.25;
    awkward.weight2 = 1000.25;

    const QList<QStringList> rows = writeAndRead({awkward});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], WeighingsCsvDocument::columnTitles());
    // The first date is one hour before the second, as completed() sets it. Weights carry three
    // decimals, refraction and price just the digits they need, and the amount is rounded to a
    // whole number.
    const QStringList expected{QStringLiteral("20250115-0001"),
                               QStringLiteral("15/01/2025 13:00"),
                               QStringLiteral("15/01/2025 14:00"),
                               QStringLiteral("Ouédraogo \"Le Grand\"; fils"),
                               QStringLiteral("Café\r\nde Man"),
                               QStringLiteral("Sac; jute"),
                               QStringLiteral("AB \"12\"\nCD"),
                               QStringLiteral("1840,250"),
                               QStringLiteral("1000,250"),
                               QStringLiteral("840,000"),
                               QStringLiteral("2,5"),
                               QStringLiteral("819,000"),
                               QStringLiteral("12,75"),
                               QStringLiteral("kg"),
                               QStringLiteral("10442"), // 819 kg x 12.75 = 10442.25
                               QStringLiteral("Terminee"),
                               QString(),
                               QStringLiteral("Élodie Traoré")};
    EXPECT_EQ(rows[1], expected);
}

TEST_F(WeighingsCsvDocumentTest, OneRowPerWeighingInTheGivenOrderWithEmptyFieldsForWhatIsMissing)
{
    WeighingEntity cancelledOne = cancelled(QStringLiteral("20250115-0003"), QStringLiteral("13/01/2025 08:00"), 300.0);
    cancelledOne.cancellationReason = QStringLiteral("Camion reparti");
    // The dates are 15/01, none and 13/01, so the codes coming back as 0001, 0002, 0003 show the
    // rows in the order given.
    const QList<QStringList> rows = writeAndRead({
        completed(QStringLiteral("20250115-0001"), QStringLiteral("15/01/2025 14:00"), 1250.5, std::nullopt, std::nullopt),
        pending(QStringLiteral("20250115-0002"), QString(), std::nullopt),
        cancelledOne,
    });
    ASSERT_EQ(rows.size(), 4);
    // Column positions counted from 0, in the order of the full row expected in the test above. A
    // column added or moved in the export shifts them.
    const int code = 0, date2 = 2, farmer = 3, net = 9, payable = 11, amount = 14, status = 15, reason = 16;
    EXPECT_EQ(rows[1][code], QStringLiteral("20250115-0001"));
    EXPECT_EQ(rows[1][farmer], QString());
    EXPECT_EQ(rows[1][net], QStringLiteral("1250,500"));
    // With no refracted weight, the payable weight is the net weight itself.
    EXPECT_EQ(rows[1][payable], QStringLiteral("1250,500"));
    // 1250.5 kg x 500 = 625250.
    EXPECT_EQ(rows[1][amount], QStringLiteral("625250"));
    EXPECT_EQ(rows[2][code], QStringLiteral("20250115-0002"));
    EXPECT_EQ(rows[2][date2], QString());
    EXPECT_EQ(rows[2][amount], QString());
    EXPECT_EQ(rows[2][status], QStringLiteral("En cours"));
    EXPECT_EQ(rows[3][status], QStringLiteral("Annulee"));
    EXPECT_EQ(rows[3][reason], QStringLiteral("Camion reparti"));
    // A first weight alone gives no amount: the field stays empty and does not show 0.
    EXPECT_EQ(rows[3][amount], QString());
}

// A spreadsheet computes a field that starts with =, +, - or @: such a name is written after an
// apostrophe and shows as the text it is.
TEST_F(WeighingsCsvDocumentTest, ANameThatLooksLikeAFormulaIsWrittenAsText)
{
    // The four texts begin with =, @, - and +, each in a different column, so a column that
    // skipped the protection would show. The first also holds quotes and a semicolon, which must
    // survive both the apostrophe and the CSV quoting.
    WeighingEntity weighing = completed(QStringLiteral("20250115-0001"), QStringLiteral("15/01/2025 14:00"), 840.0,
                                        QStringLiteral("=HYPERLINK(\"http://x\";\"clic\")"), QStringLiteral("@Cacao"));
    weighing.licensePlate = QStringLiteral("-12");
    weighing.userName = QStringLiteral("+admin");
    const QList<QStringList> rows = writeAndRead({weighing});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][3], QStringLiteral("'=HYPERLINK(\"http://x\";\"clic\")"));
    EXPECT_EQ(rows[1][4], QStringLiteral("'@Cacao"));
    EXPECT_EQ(rows[1][6], QStringLiteral("'-12"));
    EXPECT_EQ(rows[1][17], QStringLiteral("'+admin"));
}

TEST_F(WeighingsCsvDocumentTest, AnEmptyListIsTheTitleRowAlone)
{
    const QList<QStringList> rows = writeAndRead({});
    ASSERT_EQ(rows.size(), 1);
    // The title row has 18 columns even when no weighing follows.
    EXPECT_EQ(rows[0].size(), 18);
}

} // namespace
