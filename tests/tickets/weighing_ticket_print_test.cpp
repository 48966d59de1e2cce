// The ticket printed on a real QPrinter, as it is once the print dialog is accepted, writing a PDF
// file: at the printer's high resolution and at 300 dpi it must read and look as the ticket saved
// by "Enregistrer en PDF". A printer that cannot print never counts as printed. Tickets with
// names of any length keep every text inside the page's margins and the footer on the one page.
#include "features/tickets/data/system_ticket_printer.h"
#include "features/tickets/data/weighing_ticket_painter.h"
#include "features/tickets/data/weighing_ticket_pdf.h"
#include "features/tickets/domain/weighing_ticket_builder.h"
#include "support/pdf_picture.h"
#include "support/pdf_text.h"

#include "sample_ticket.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QTimer>
#include <QPrinter>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Low enough to forgive the rounding of glyph outlines, high enough to see a line moved.
constexpr int comparisonDpi = 50;
const double pointsToComparisonPixels = comparisonDpi / 72.0;

struct PrinterSetting {
    const char *name;
    std::function<void(QPrinter &)> apply;
};

class TicketPrint : public ::testing::TestWithParam<PrinterSetting> {
protected:
    QTemporaryDir folder;
};

TEST_P(TicketPrint, readsAndLooksAsTheSavedTicket)
{
    const WeighingTicket ticket = WeighingTicketBuilder::build(sampleTicketFacts());
    const QString saved = folder.filePath(QStringLiteral("saved.pdf"));
    ASSERT_FALSE(WeighingTicketPdf::save(ticket, saved).has_value());

    const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    GetParam().apply(printer);
    SystemTicketPrinter::prepare(printer, ticket);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ASSERT_EQ(SystemTicketPrinter::printOn(printer, ticket), ITicketPrinter::Outcome::printed);

    ASSERT_EQ(PdfText::pageCount(printed), 1);
    const QString text = PdfText::page(printed, 1);
    EXPECT_EQ(text, PdfText::page(saved, 1));
    for (const QString &expected : {QStringLiteral("Coopérative Agricole de Daloa"), QStringLiteral("Ticket de pesee"), QStringLiteral("N° 20261215-0001"),
                                    QStringLiteral("840 000 FCFA"), QStringLiteral("Edite le 15/12/2026 a 16:45")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }

    const QImage savedPage = PdfPicture::page(saved, 1, comparisonDpi);
    const QImage printedPage = PdfPicture::page(printed, 1, comparisonDpi);
    ASSERT_FALSE(savedPage.isNull());
    ASSERT_EQ(printedPage.size(), savedPage.size());
    const QRect savedInk = PdfPicture::inkBounds(savedPage);
    const QRect printedInk = PdfPicture::inkBounds(printedPage);
    for (const auto &[printedEdge, savedEdge] : {std::pair{printedInk.left(), savedInk.left()}, std::pair{printedInk.top(), savedInk.top()},
                                                 std::pair{printedInk.right(), savedInk.right()}, std::pair{printedInk.bottom(), savedInk.bottom()}}) {
        EXPECT_NEAR(printedEdge, savedEdge, 2) << "ink of the printed ticket " << printedInk.x() << "," << printedInk.y() << " " << printedInk.width() << "x"
                                               << printedInk.height() << ", of the saved one " << savedInk.x() << "," << savedInk.y() << " "
                                               << savedInk.width() << "x" << savedInk.height();
    }
    const qsizetype budget = savedPage.width() * savedPage.height() / 100;
    EXPECT_LT(PdfPicture::differingPixels(printedPage, savedPage, 64), budget);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, TicketPrint,
                         ::testing::Values(PrinterSetting{"highResolution", [](QPrinter &) {}},
                                           PrinterSetting{"dpi300", [](QPrinter &printer) { printer.setResolution(300); }}),
                         [](const ::testing::TestParamInfo<PrinterSetting> &info) { return std::string(info.param.name); });

TEST(TicketPrintFailure, aPrinterThatCannotWriteIsNeverCountedAsPrinted)
{
    QTemporaryDir folder;
    const WeighingTicket ticket = WeighingTicketBuilder::build(sampleTicketFacts());
    QPrinter printer(QPrinter::HighResolution);
    SystemTicketPrinter::prepare(printer, ticket);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("no-such-folder/ticket.pdf")));
    EXPECT_EQ(SystemTicketPrinter::printOn(printer, ticket), ITicketPrinter::Outcome::failed);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("no-such-folder/ticket.pdf"))));
}

// "Print to file" in the system's print dialog, with the database's own name typed in: refused,
// and the database keeps every byte.
TEST(TicketPrintToFile, theDatabaseTypedInTheDialogIsRefused)
{
    QTemporaryDir folder;
    const QString databasePath = folder.filePath(QStringLiteral("tarvelo.db"));
    QFile database(databasePath);
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.write(QByteArray("SQLite format 3").append('\0').append(QByteArray(4096, 'x')));
    database.close();
    const auto sum = [&] {
        QFile file(databasePath);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
    };
    const QByteArray before = sum();
    bool typed = false;
    // The dialog runs its own loop: "Print to File (PDF)" is chosen (last of the list, after any
    // printer of the machine), the file typed in and the dialog accepted from within it. A dialog
    // without those fields is closed after a few tries, so the test fails rather than waits.
    QTimer typist;
    int tries = 0;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        auto *printers = dialog ? dialog->findChild<QComboBox *>(QStringLiteral("printers")) : nullptr;
        auto *fileName = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("filename")) : nullptr;
        if (!printers || !fileName) {
            if (++tries > 100 && QApplication::activeModalWidget()) {
                typist.stop();
                QApplication::activeModalWidget()->close();
            }
            return;
        }
        typist.stop();
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(databasePath);
        typed = true;
        dialog->accept();
    });
    typist.start(50);
    SystemTicketPrinter printer([databasePath] { return databasePath; });
    const ITicketPrinter::Outcome outcome = printer.print(WeighingTicketBuilder::build(sampleTicketFacts()), nullptr);
    ASSERT_TRUE(typed);
    EXPECT_EQ(outcome, ITicketPrinter::Outcome::refused);
    EXPECT_EQ(sum(), before);
}

// Names of any length: every text stays inside the margins, cut with "…", and the signature and
// the footer stay at the foot of the one page, on paper as in the saved file.
TEST(TicketLongNames, everyTextStaysInsideTheMarginsAndTheFooterOnThePage)
{
    WeighingTicketFacts facts = sampleTicketFacts();
    facts.company->name = QString(QStringLiteral("CooperativeSansEspace")).repeated(40);
    facts.company->address = QString(QStringLiteral("Rue ")).repeated(500);
    facts.weighing.farmerName = QString(QStringLiteral("Producteur tres long ")).repeated(250).left(5000);
    facts.weighing.productName = QString(QStringLiteral("P")).repeated(3000);
    facts.weighing.transporter = QString(QStringLiteral("Transport ")).repeated(300);
    facts.weighing.userName = QString(QStringLiteral("operateur")).repeated(100);
    facts.weighing.weighingCode = QString(QStringLiteral("C")).repeated(400);
    facts.amountText = QStringLiteral("999 999 999 FCFA");
    facts.weighing.netWeight = 9999999.999;
    facts.duplicate = true;
    const WeighingTicket ticket = WeighingTicketBuilder::build(facts);

    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("long.pdf"));
    ASSERT_FALSE(WeighingTicketPdf::save(ticket, saved).has_value());
    const QString printed = folder.filePath(QStringLiteral("long-printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    SystemTicketPrinter::prepare(printer, ticket);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ASSERT_EQ(SystemTicketPrinter::printOn(printer, ticket), ITicketPrinter::Outcome::printed);

    const QSizeF page = QPageSize(QPageSize::A5).size(QPageSize::Point);
    const double margin = WeighingTicketPainter::margin;
    for (const QString &file : {saved, printed}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(PdfText::pageCount(file), 1);
        const QString text = PdfText::page(file, 1);
        for (const QString &expected : {QStringLiteral("Signature du producteur"), QStringLiteral("Edite le 15/12/2026 a 16:45"), QStringLiteral("…"),
                                        QStringLiteral("999 999 999 FCFA"), QStringLiteral("9999999.999 kg"), QStringLiteral("DUPLICATA"),
                                        QStringLiteral("Pese par:"), QStringLiteral("operateuroperateur")}) {
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.left(3000).toStdString();
        }
        // The values cut short enough for the signature and the footer: nothing drawn over them.
        EXPECT_EQ(PdfText::overprinted(PdfText::pageWords(file, 1)).join(QStringLiteral("; ")).toStdString(), "");
        const QRect ink = PdfPicture::inkBounds(PdfPicture::page(file, 1, comparisonDpi));
        const QRectF inside(margin * pointsToComparisonPixels - 1, margin * pointsToComparisonPixels - 1,
                            (page.width() - 2 * margin) * pointsToComparisonPixels + 2, (page.height() - 2 * margin) * pointsToComparisonPixels + 2);
        EXPECT_TRUE(inside.contains(QRectF(ink))) << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height() << " out of "
                                                 << inside.x() << "," << inside.y() << " " << inside.width() << "x" << inside.height();
    }
}

} // namespace
