// The exported PDF read back with poppler: pages, the header and footer on each, the filters only
// when set, the summary figures and the texts of the rows.
#include "export_test_weighings.h"
#include "support/pdf_text.h"

#include "features/statistics/data/services/weighings_export_file.h"
#include "features/statistics/data/services/weighings_export_summary.h"
#include "features/statistics/data/services/weighings_export_texts.h"
#include "features/statistics/data/services/weighings_pdf_document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ExportTestWeighings;

// The title row as read back from the page, on one line. A title that wrapped in its cell would
// break this line, so finding it also shows that the columns are wide enough for their titles.
const QString tableTitles = QStringLiteral("Code Date Client Produit Poids net Statut Montant (FCFA)");

class WeighingsPdfDocumentTest : public ::testing::Test {
protected:
    // Writes through the same entry point for files as an export, without the service or an
    // opener, and returns the path to read back. The name is fixed, so a second call in one test
    // replaces the first file. A failure is reported with EXPECT because ASSERT macros cannot be
    // used in a function that returns a value.
    QString write(const WeighingsFilter &filter, const QList<WeighingEntity> &weighings)
    {
        const QString path = dir.filePath(QStringLiteral("export.pdf"));
        const std::optional<QString> failure = WeighingsExportFile::write(WeighingsExportFormat::pdf, path, filter, weighings, generatedAt);
        EXPECT_EQ(failure, std::nullopt);
        return path;
    }

    // Each test runs on a new fixture, so it starts with an empty folder, which is removed with
    // its content at the end.
    QTemporaryDir dir;
};

TEST_F(WeighingsPdfDocumentTest, ThreePageExportRepeatsHeaderTitleRowAndFooterOnEachPage)
{
    int count = 1;
    // Looks for the smallest list that fills a third page, asking the document itself without
    // writing a file. The last page then holds very few rows, which is where a row lost or cut at
    // a page break would show. The cap of 500 ends the search if three pages are never reached.
    while (count < 500 && WeighingsPdfDocument({}, many(count), generatedAt).pageCount() < 3) {
        ++count;
    }
    // About 25 rows fit under the summary on the first page and about 28 on the others.
    ASSERT_GT(count, 40);
    // With 25 rows and then 28, the third page starts near row 54. The bounds are wide enough for
    // fonts that differ between machines.
    ASSERT_LT(count, 100);
    const QList<WeighingEntity> weighings = many(count);
    const QString path = write({}, weighings);

    // The count found by the document's own layout must agree with the one poppler reads in the
    // file.
    ASSERT_EQ(PdfText::pageCount(path), 3);
    QStringList codesRead;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QStringList lines = PdfText::pageLines(path, page);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QStringLiteral("Tarvelo Liste des pesees"));
        EXPECT_TRUE(lines.contains(tableTitles));
        EXPECT_FALSE(lines.contains(QStringLiteral("Filtres appliques:")));
        // Compares two booleans: the summary must be on page 1 and must be absent from pages 2 and
        // 3.
        EXPECT_EQ(lines.contains(QStringLiteral("Total pesees")), page == 1);
        EXPECT_EQ(lines.last(), QStringLiteral("Genere le 15/01/2025 a 14:30 Page %1 / 3").arg(page));
        for (const QString &line : lines) {
            // Rows are recognised by the date that begins their code; the first word of the line
            // is the code itself.
            if (line.startsWith(QStringLiteral("20250115-"))) {
                codesRead << line.section(QLatin1Char(' '), 0, 0);
            }
        }
    }
    // Every row once, in the given order, none cut between two pages.
    QStringList codes;
    for (const WeighingEntity &weighing : weighings) {
        codes << weighing.weighingCode;
    }
    EXPECT_EQ(codesRead, codes);
}

TEST_F(WeighingsPdfDocumentTest, AppliedFiltersStandUnderTheTitleOfEveryPage)
{
    WeighingsFilter filter;
    filter.startDate = QDate(2025, 1, 1);
    filter.endDate = QDate(2025, 1, 31);
    // The ampersand has a meaning of its own in markup, so the name must come back from the page
    // exactly as typed.
    filter.farmerName = QStringLiteral("Dupont & Fils");
    filter.productName = QStringLiteral("Cacao");
    filter.status = WeighingStatus::completed;
    // 60 rows are more than the 25 or so of a first page, so there is at least a second page on
    // which the filters must be repeated.
    const QString path = write(filter, many(60));

    const int pages = PdfText::pageCount(path);
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QStringList lines = PdfText::pageLines(path, page);
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[1], QStringLiteral("Filtres appliques:"));
        EXPECT_EQ(lines[2], QStringLiteral("Du: 01/01/2025 Au: 31/01/2025 Client: Dupont & Fils Produit: Cacao Statut: Terminee"));
    }
}

TEST_F(WeighingsPdfDocumentTest, OneCriterionIsEnoughForTheFiltersBlock)
{
    WeighingsFilter filter;
    filter.status = WeighingStatus::inProgress;
    const QStringList lines = PdfText::pageLines(write(filter, many(3)), 1);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("Filtres appliques:"));
    // The whole line is compared, so a label printed for a criterion that is not set would make
    // this fail.
    EXPECT_EQ(lines[2], QStringLiteral("Statut: En cours"));
}

TEST_F(WeighingsPdfDocumentTest, SummaryFiguresAndRowTexts)
{
    // Covers the gaps a row can have: a finished weighing without a weight, one without client or
    // product, and a pending one without date or weight. The accented names check that such
    // letters survive the PDF.
    const QList<WeighingEntity> weighings{
        completed(QStringLiteral("20250115-0001"), QStringLiteral("15/01/2025 14:00"), 840.0),
        completed(QStringLiteral("20250115-0002"), QStringLiteral("15/01/2025 13:00"), std::nullopt),
        completed(QStringLiteral("20250115-0003"), QStringLiteral("15/01/2025 12:00"), 410.34, std::nullopt, QString()),
        pending(QStringLiteral("20250115-0004"), QStringLiteral("14/01/2025 09:05"), 1250.5),
        pending(QStringLiteral("20250115-0005"), QString(), std::nullopt, QStringLiteral("Élodie Traoré"), QStringLiteral("Café")),
        cancelled(QStringLiteral("20250115-0006"), QStringLiteral("13/01/2025 08:00"), 300.0),
    };
    const QStringList lines = PdfText::pageLines(write({}, weighings), 1);

    // Each figure is read just before its label. Only finished weighings count in the totals:
    // 840.0 + 410.34 = 1250.34, shown as 1250.3 kg, and 420 000 + 205 170 = 625 170 FCFA. The
    // finished row without a weight is counted among the 3 but adds nothing, and neither 1250.5
    // nor 300.0 is added.
    const QStringList summary{QStringLiteral("6"), QStringLiteral("Total pesees"), QStringLiteral("3"), QStringLiteral("Terminees"),
                              QStringLiteral("2"), QStringLiteral("En attente"),   QStringLiteral("1"), QStringLiteral("Annulees"),
                              QStringLiteral("1250.3 kg"), QStringLiteral("Poids total"), QStringLiteral("625 170 FCFA"),
                              QStringLiteral("Montant total")};
    // indexOf compares whole lines, so this finds the line that is just "6", not a line that
    // contains a 6.
    const qsizetype start = lines.indexOf(summary.first());
    ASSERT_GE(start, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.mid(start, summary.size()), summary);
    const qsizetype titles = lines.indexOf(tableTitles);
    ASSERT_GE(titles, 0);
    // The amount is the net weight at 500 FCFA the kilogram, from the unrounded weight: 410.34
    // gives 205 170, though the row shows 410.3 kg. Missing values appear as "-". Pending and
    // cancelled rows show their first weight, marked (1ere), and no amount.
    const QStringList rows{
        QStringLiteral("20250115-0001 15/01/2025 14:00 Kone Cacao 840.0 kg Terminee 420 000"),
        QStringLiteral("20250115-0002 15/01/2025 13:00 Kone Cacao - kg Terminee -"),
        QStringLiteral("20250115-0003 15/01/2025 12:00 - - 410.3 kg Terminee 205 170"),
        QStringLiteral("20250115-0004 14/01/2025 09:05 Kone Cacao 1250.5 kg (1ere) En cours -"),
        QStringLiteral("20250115-0005 - Élodie Traoré Café - kg (1ere) En cours -"),
        QStringLiteral("20250115-0006 13/01/2025 08:00 Kone Cacao 300.0 kg (1ere) Annulee -"),
    };
    EXPECT_EQ(lines.mid(titles + 1, rows.size()), rows);
}

TEST_F(WeighingsPdfDocumentTest, EmptyListGivesOnePageWithZeroFigures)
{
    // Without rows there is still a page to hand over, with its title row, its footer and totals
    // of zero instead of blanks.
    const QString path = write({}, {});
    ASSERT_EQ(PdfText::pageCount(path), 1);
    const QStringList lines = PdfText::pageLines(path, 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("0.0 kg")));
    EXPECT_TRUE(lines.contains(QStringLiteral("0 FCFA")));
    EXPECT_TRUE(lines.contains(tableTitles));
    EXPECT_EQ(lines.last(), QStringLiteral("Genere le 15/01/2025 a 14:30 Page 1 / 1"));
}

TEST_F(WeighingsPdfDocumentTest, VeryLongNameWrapsInItsCellAndKeepsTheOtherColumns)
{
    // 496 characters with a single space near the start, so the name cannot fit on one line and
    // has few places to break.
    const QString longName = QStringLiteral("Cooperative ") + QString(QStringLiteral("tres-longue-")).repeated(40) + QStringLiteral("bout");
    QList<WeighingEntity> weighings = many(3);
    weighings[1].farmerName = longName;
    const QString path = write({}, weighings);

    ASSERT_EQ(PdfText::pageCount(path), 1);
    const QString text = PdfText::page(path, 1);
    // Wrapping adds line breaks inside the name. With breaks and spaces removed from both sides,
    // the name must be found in one piece, which also shows that no letter was dropped and no
    // other cell's text falls inside it.
    QString joined = text;
    joined.remove(QLatin1Char('\n'));
    joined.remove(QLatin1Char(' '));
    EXPECT_TRUE(joined.contains(QString(longName).remove(QLatin1Char(' ')))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("20250115-0002 15/01/2025 13:00")));
    // The weight of the row with the long name, still on one line with its status.
    EXPECT_TRUE(text.contains(QStringLiteral("501.0 kg Terminee")));
}

// The widest real figures stay whole: in the table, beside each other, and in the summary box.
TEST_F(WeighingsPdfDocumentTest, TheWidestFiguresAreReadWhole)
{
    // At 500 FCFA the kilogram: 999 999 999 FCFA, and 9 999 999.999 kg.
    QList<WeighingEntity> weighings{completed(QStringLiteral("20250115-0001"), QStringLiteral("15/01/2025 14:00"), 1999999.998),
                                    completed(QStringLiteral("20250115-0002"), QStringLiteral("15/01/2025 13:00"), 9999999.999),
                                    completed(QStringLiteral("20250115-0003"), QStringLiteral("15/01/2025 12:00"), 5194.038)};
    // 330 characters of client name in the first row, to press on the columns of figures beside
    // it.
    weighings[0].farmerName = QString(QStringLiteral("Producteur ")).repeated(30);
    const QString text = PdfText::page(write({}, weighings), 1);
    const WeighingsExportSummary summary = WeighingsExportSummary::of(weighings);
    // Weights are rounded for display but the amounts come from the exact ones: 1999999.998 kg
    // reads 2000000.0 kg yet costs 999 999 999, and 9999999.999 kg gives 4 999 999 999.5, shown as
    // 5 000 000 000. The totals are formatted with the export's own functions, so here they check
    // that the text is whole on the page, not that the sum is right.
    for (const QString &figure : {QStringLiteral("999 999 999"), QStringLiteral("2000000.0 kg"), QStringLiteral("5 000 000 000"),
                                  QStringLiteral("10000000.0 kg"), QStringLiteral("2 597 019"), QStringLiteral("5194.0 kg"),
                                  WeighingsExportTexts::totalAmount(summary.totalAmount),
                                  WeighingsExportTexts::kilograms(summary.totalNetWeight) + QStringLiteral(" kg"), QStringLiteral("Montant total")}) {
        EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << "\n" << text.toStdString();
    }
}

// The widest figures, in the table and in the summary box, on a page whose names leave them the
// least room: no text is drawn over another (pdftotext alone reads overprinted figures whole),
// none runs off the page, and the figures' columns are not narrowed for the names.
TEST_F(WeighingsPdfDocumentTest, TheWidestFiguresAreNeverOverprintedNorCut)
{
    QList<WeighingEntity> weighings{completed(QStringLiteral("20250115-0001"), QStringLiteral("15/01/2025 14:00"), 1999999.998),
                                    completed(QStringLiteral("20250115-0002"), QStringLiteral("15/01/2025 13:00"), 9999999.999),
                                    completed(QStringLiteral("20250115-0003"), QStringLiteral("15/01/2025 12:00"), 5194.038)};
    // Each row overfills a different column: client, product, then code. The code has no space at
    // all to break at.
    weighings[0].farmerName = QString(QStringLiteral("Producteur ")).repeated(30);
    weighings[1].productName = QString(QStringLiteral("Produit ")).repeated(30);
    weighings[2].weighingCode = QString(QStringLiteral("CODE")).repeated(30);
    const QString path = write({}, weighings);
    const QList<PdfText::Word> words = PdfText::pageWords(path, 1);
    const double pageWidth = PdfText::pageSize(path, 1).width();
    // Guards the checks below, which would pass without testing anything on an empty list of
    // words.
    ASSERT_GT(words.size(), 50);
    ASSERT_GT(pageWidth, 0);
    for (const PdfText::Word &word : words) {
        EXPECT_TRUE(word.box.left() >= 0 && word.box.right() <= pageWidth) << word.text.toStdString() << " off the page";
    }
    // Joined into one text so that a failure prints the overlapping words instead of just a count.
    EXPECT_EQ(PdfText::overprinted(words).join(QStringLiteral("; ")).toStdString(), "");
    // The figures' columns keep their width: each figure, and each column's title, on one line.
    EXPECT_TRUE(PdfText::pageLines(path, 1).contains(tableTitles));
    const QString text = PdfText::page(path, 1);
    for (const QString &figure : {QStringLiteral("999 999 999"), QStringLiteral("5 000 000 000"), QStringLiteral("10000000.0 kg"),
                                  QStringLiteral("15/01/2025 13:00")}) {
        EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << "\n" << text.toStdString();
    }
}

// A cell too long for a whole page is cut at the page's foot with "…"; its row keeps its figures
// and every page its footer.
TEST_F(WeighingsPdfDocumentTest, ACellTallerThanAPageIsCutWithAnEllipsisAndTheRowKeepsItsEnd)
{
    QList<WeighingEntity> weighings = many(3);
    // 48 000 characters, far more than a page can hold in one cell.
    weighings[1].farmerName = QString(QStringLiteral("Nom ")).repeated(12000);
    const QString path = write({}, weighings);
    const int pages = PdfText::pageCount(path);
    ASSERT_GE(pages, 2);
    // Makes sure the checks inside the loop ran at least once; without it, a row missing from the
    // document would go unnoticed.
    bool cutRowSeen = false;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = PdfText::page(path, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 / %2").arg(page).arg(pages))) << text.right(400).toStdString();
        // The ellipsis, the weight and the amount are looked for on the page that carries the
        // row's code, so the row must stay in one piece. The amount follows from the weight: 501.0
        // × 500 = 250 500.
        if (text.contains(QStringLiteral("20250115-0002"))) {
            cutRowSeen = true;
            EXPECT_TRUE(text.contains(QStringLiteral("…"))) << text.right(2000).toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("501.0 kg"))) << text.right(2000).toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("250 500"))) << text.right(2000).toStdString();
        }
    }
    EXPECT_TRUE(cutRowSeen);
}

} // namespace
