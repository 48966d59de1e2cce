/*
 * Checks how a weight typed by hand is marked in the list texts, the export texts, and the Word
 * and PDF documents. One table of weighings gives the expected list and export texts, and some of
 * its entries are then put into documents to see when the footnote that explains the mark appears.
 */
#include "features/statistics/data/services/weighings_export_texts.h"
#include "features/statistics/data/services/weighings_pdf_document.h"
#include "features/statistics/data/services/weighings_word_document.h"
#include "features/statistics/presentation/widgets/weighings_list_texts.h"
#include "support/pdf_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Only a completed weighing gets the second date, the second weight and the net weight, here
// 1250.5 - 410.5 = 840.0. Another status keeps the first weight alone.
WeighingEntity weighing(const QString &code, WeighingStatus status, bool firstManual, bool secondManual)
{
    WeighingEntity entity;
    entity.weighingCode = code;
    entity.status = status;
    entity.weighingDate1 = QDateTime(QDate(2026, 12, 14), QTime(8, 0));
    entity.weight1 = 1250.5;
    if (status == WeighingStatus::completed) {
        entity.weighingDate2 = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
        entity.weight2 = 410.5;
        entity.netWeight = 840.0;
    }
    entity.weight1Manual = firstManual;
    entity.weight2Manual = secondManual;
    return entity;
}

TEST(ManualMarksTest, theListsAndTheExportsMarkAManualWeightAndTheDocumentsExplainTheMark)
{
    struct Case {
        WeighingEntity entity;
        QString listed;
        QString exported;
    };
    // The documents below pick entries by index, so the order matters. List and export differ only
    // for a weighing in progress, where the export adds (1ere) ahead of the mark.
    const QList<Case> cases = {
        {weighing("A", WeighingStatus::completed, false, false), "840.0 kg", "840.0 kg"},
        // The net weight follows from both weights.
        {weighing("B", WeighingStatus::completed, false, true), "840.0 kg (manuel)", "840.0 kg (manuel)"},
        {weighing("C", WeighingStatus::completed, true, false), "840.0 kg (manuel)", "840.0 kg (manuel)"},
        {weighing("D", WeighingStatus::inProgress, true, false), "1250.5 kg (manuel)", "1250.5 kg (1ere) (manuel)"},
        {weighing("E", WeighingStatus::inProgress, false, false), "1250.5 kg", "1250.5 kg (1ere)"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.entity.weighingCode.toStdString());
        EXPECT_EQ(WeighingsListTexts::weight(testCase.entity), testCase.listed);
        EXPECT_EQ(WeighingsExportTexts::weight(testCase.entity), testCase.exported);
    }

    const QDateTime now(QDate(2026, 12, 14), QTime(10, 0));
    const QString footnote = QStringLiteral("(manuel) : poids saisi a la main par un administrateur");
    EXPECT_TRUE(WeighingsWordDocument({}, {cases[1].entity}, now).html().contains(footnote));
    // One completed and one unfinished weighing, neither typed by hand: the footnote must stay out
    // when nothing carries the mark.
    EXPECT_FALSE(WeighingsWordDocument({}, {cases[0].entity, cases[4].entity}, now).html().contains(footnote));

    QTemporaryDir dir;
    const QString marked = dir.filePath(QStringLiteral("marked.pdf"));
    QFile file(marked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The result is an optional error, so no value means the PDF was written.
    EXPECT_FALSE(WeighingsPdfDocument({}, {cases[0].entity, cases[3].entity}, now).writeTo(file).has_value());
    // Closed before the text is read back, so that buffered bytes have reached the file.
    file.close();
    const QString text = PdfText::page(marked, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("1250.5 kg (1ere) (manuel)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(footnote)) << text.toStdString();
}

} // namespace
