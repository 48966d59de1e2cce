// The ticket of a completed weighing, issued from a real database file: saved as a PDF and read
// back with pdftotext, printed through a recording printer, and marked "DUPLICATA" from the second
// ticket handed out on.
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "core/platform/platform_services.h"
#include "features/company_settings/domain/usecases/update_company_settings_use_case.h"
#include "features/tickets/data/services/weighing_ticket_service.h"
#include "features/tickets/data/system_ticket_printer.h"
#include "features/tickets/data/ticket_issues_queries.h"
#include "features/tickets/data/weighing_ticket_pdf.h"
#include "features/tickets/domain/repositories/i_ticket_issue_repository.h"
#include "features/tickets/domain/weighing_ticket_builder.h"
#include "support/fixed_clock.h"
#include "support/pdf_text.h"
#include "support/temporary_documents_directory.h"

#include "sample_ticket.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Both the fixed clock of the fixture and the hand-built facts below take this moment, so the
// printed "Edite le 15/12/2026 a 16:45" does not depend on when the tests run.
const QDateTime issuedAt(QDate(2026, 12, 15), QTime(16, 45));

// Stands in for the system's printer: no dialog and no paper. A test sets `answer` before a call
// to choose the outcome the service sees, and reads in `received` what it was asked to print.
class RecordingPrinter : public ITicketPrinter {
public:
    Outcome print(const WeighingTicket &ticket, QWidget *) override
    {
        // Recorded whatever the answer is, so that cancelled and failed attempts keep their place
        // and the index in `received` is the rank of the call.
        received.append(ticket);
        return answer;
    }
    Outcome answer = Outcome::printed;
    QList<WeighingTicket> received;
};

// Gives what pdfinfo writes on its standard output, waiting 30 seconds at most. If the tool is
// missing the result is empty, so a check on its contents fails instead of hanging.
QString pdfInfo(const QString &filePath)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {filePath});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// GoogleTest builds a new fixture for each test, hence a new database file, documents folder and
// printer. The service locator and the platform services are shared by the whole process, so SetUp
// fills them and TearDown empties them again.
class WeighingTicketServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test's body, so no test runs on a missing
        // folder or a closed database; TearDown still runs.
        ASSERT_TRUE(dir.isValid());
        database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
        ASSERT_FALSE(QCoro::waitFor(database->open()).has_value());
        // Clears what an earlier test may have left before this test's own instances go in.
        sl.reset();
        sl.registerInstance<AppDatabase>(database);
        sl.registerInstance<Clock>(std::make_shared<FixedClock>(issuedAt));
        // As the application has it: the platform's documents directory, nothing in the locator.
        PlatformServices::instance().setDocumentsDirectory(documents);
        wiring::_initCompanySettingsFeature();
        wiring::_initWeighingsFeature();
        wiring::_initTicketsFeature();
        // Registered before the service is fetched on the next line, so that the service prints
        // into `printer`, whose records the tests read.
        sl.registerInstance<ITicketPrinter>(printer);
        service = sl.get<WeighingTicketService>();
        insertNames();
    }
    void TearDown() override
    {
        sl.reset();
        // Unregisters this test's folder, so that a later test does not find a directory that
        // belongs to a finished one.
        PlatformServices::instance().setDocumentsDirectory(nullptr);
    }

    // Stores the sample's company for the ticket's heading. The assertion inside leaves only this
    // helper, so a caller must wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well. The
    // sample must have a company, since it is dereferenced unchecked.
    void saveCompany()
    {
        ASSERT_FALSE(QCoro::waitFor(sl.get<UpdateCompanySettingsUseCase>()->call(*sample.company)).isFailure());
    }

    // Inserts the farmer, product and user that a weighing refers to and keeps their ids for
    // insertCompleted(). It needs the open database, and a sample in which all three names are
    // set.
    void insertNames()
    {
        FarmersCompanion farmer;
        farmer.name = *sample.weighing.farmerName;
        farmerId = QCoro::waitFor(database->insertFarmer(farmer));
        ProductsCompanion product;
        product.name = *sample.weighing.productName;
        product.unitPrice = std::optional<double>(1000.0);
        product.unit = QStringLiteral("kg");
        productId = QCoro::waitFor(database->insertProduct(product));
        UsersCompanion user;
        user.username = *sample.weighing.userName;
        user.passwordHash = QStringLiteral("x");
        userId = QCoro::waitFor(database->insertUser(user));
    }

    // Writes the row straight into the database, so no weighing use case checks or computes
    // anything. The names are not in the row, only the ids from insertNames(). Another `status`
    // gives a weighing with the same figures that is not completed.
    qint64 insertCompleted(const QString &code, const QString &status = QStringLiteral("completed"))
    {
        WeighingsCompanion row;
        row.weighingCode = code;
        row.weighingDate1 = sample.weighing.weighingDate1;
        row.weight1 = sample.weighing.weight1;
        row.weighingDate2 = sample.weighing.weighingDate2;
        row.weight2 = sample.weighing.weight2;
        row.netWeight = sample.weighing.netWeight;
        // The figures agree with each other: 1250.5 - 410.5 = 840 kg net, 5 % off is 42 kg, which
        // leaves 798 kg, and at 1000 per kg the amount expected on the ticket is 798 000.
        row.refraction = std::optional<double>(5.0);
        row.refractedWeight = std::optional<double>(798.0);
        row.container = std::optional<QString>(QStringLiteral("Sac de jute"));
        row.licensePlate = sample.weighing.licensePlate;
        row.transporter = std::optional<QString>(QStringLiteral("Transports Bédié"));
        row.origin = std::optional<QString>(QStringLiteral("Vavoua"));
        row.representative = std::optional<QString>(QStringLiteral("Yao Koffi"));
        row.documentReference = std::optional<QString>(QStringLiteral("BL 42"));
        row.farmerId = std::optional<qint64>(farmerId);
        row.productId = std::optional<qint64>(productId);
        row.userId = std::optional<qint64>(userId);
        row.productPrice = std::optional<double>(1000.0);
        row.status = status;
        return QCoro::waitFor(database->insertWeighing(row));
    }

    // Saves a ticket and gives the text of its first page. Each success counts as a ticket handed
    // out, so a call changes what the next one prints. A failure is reported by the non-fatal
    // EXPECT, as ASSERT cannot be used in a function that returns a value, and gives an empty
    // text.
    QString savedText(qint64 weighingId)
    {
        const Result<QString> saved = QCoro::waitFor(service->saveAsPdf(weighingId, std::nullopt));
        EXPECT_FALSE(saved.isFailure()) << saved.failure().value_or(Failure()).message().toStdString();
        return saved.isFailure() ? QString() : PdfText::page(saved.value(), 1);
    }

    // The names, weights and company of the sample ticket; the rest of the row is this test's.
    const WeighingTicketFacts sample = sampleTicketFacts();
    // Declared before the database because members are destroyed in reverse order: the fixture
    // lets go of the database before the folder holding its file is removed.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<TemporaryDocumentsDirectory> documents = std::make_shared<TemporaryDocumentsDirectory>();
    std::shared_ptr<RecordingPrinter> printer = std::make_shared<RecordingPrinter>();
    std::shared_ptr<WeighingTicketService> service;
    qint64 farmerId = 0;
    qint64 productId = 0;
    qint64 userId = 0;
};

TEST_F(WeighingTicketServiceTest, aSavedTicketIsOneA5PageWithEveryFieldAndTheNextOneIsADuplicate)
{
    ASSERT_NO_FATAL_FAILURE(saveCompany());
    const qint64 id = insertCompleted(QStringLiteral("20261215-0001"));
    const Result<QString> saved = QCoro::waitFor(service->saveAsPdf(id, std::nullopt));
    ASSERT_FALSE(saved.isFailure()) << saved.failure()->message().toStdString();
    EXPECT_EQ(saved.value(), documents->filePath(QStringLiteral("ticket_20261215-0001.pdf")));
    EXPECT_EQ(PdfText::pageCount(saved.value()), 1);
    EXPECT_TRUE(pdfInfo(saved.value()).contains(QStringLiteral("(A5)"))) << pdfInfo(saved.value()).toStdString();

    const QString text = PdfText::page(saved.value(), 1);
    // Several entries hold a label together with its value, such as "Prix unitaire 1 000 FCFA /
    // kg", so they also check that the two are read side by side and not merely that both are on
    // the page.
    for (const char *expected :
         {"Coopérative Agricole de Daloa", "Rue du Commerce", "Daloa, Côte d'Ivoire", "Tel: +225 01 02 03 04", "E-mail: pesage@coop-daloa.ci",
          "Ticket de pesee", "N° 20261215-0001", "Konan Éloïse « l'aînée »", "Cacao", "Sac de jute", "AB-123-CI", "Transports Bédié", "Vavoua",
          "Yao Koffi", "BL 42", "1ere pesee 15/12/2026 08:12", "1250.500 kg", "2eme pesee 15/12/2026 16:40", "410.500 kg", "840.000 kg", "5.0 %",
          "798.000 kg", "Prix unitaire 1 000 FCFA / kg", "Montant a payer 798 000 FCFA", "Pese par: awa.traoré", "Signature du producteur", "Edite le 15/12/2026 a 16:45"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("DUPLICATA")));
    EXPECT_FALSE(text.contains(QStringLiteral("(manuel)")));
    // Read from the database after saving and then looked for on the page: the printed digest must
    // be the one recorded for this weighing, not just any 16 characters.
    const std::optional<QString> digest = QCoro::waitFor(database->getWeighingLastDigest(id));
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(digest->size(), 16);
    EXPECT_TRUE(text.contains(QStringLiteral("Empreinte: ") + *digest)) << text.toStdString();

    // The save above was the first ticket handed out, so this one is the second and carries the
    // mark.
    EXPECT_TRUE(savedText(id).contains(QStringLiteral("DUPLICATA")));
}

TEST_F(WeighingTicketServiceTest, onlyATicketThePrinterPrintedCountsAsHandedOut)
{
    const qint64 id = insertCompleted(QStringLiteral("20261215-0002"));
    // A cancelled print is a successful result whose value is `cancelled`, whereas `failed` below
    // becomes a failure with a message for the user.
    printer->answer = ITicketPrinter::Outcome::cancelled;
    EXPECT_EQ(QCoro::waitFor(service->print(id, std::nullopt, nullptr)).value(), ITicketPrinter::Outcome::cancelled);
    printer->answer = ITicketPrinter::Outcome::failed;
    const Result<ITicketPrinter::Outcome> failed = QCoro::waitFor(service->print(id, std::nullopt, nullptr));
    ASSERT_TRUE(failed.isFailure());
    EXPECT_EQ(failed.failure()->message(), QStringLiteral("Impression du ticket impossible"));
    printer->answer = ITicketPrinter::Outcome::printed;
    EXPECT_EQ(QCoro::waitFor(service->print(id, std::nullopt, nullptr)).value(), ITicketPrinter::Outcome::printed);
    EXPECT_EQ(QCoro::waitFor(service->print(id, std::nullopt, nullptr)).value(), ITicketPrinter::Outcome::printed);

    // Fatal, because the at() calls below need four entries. The outcomes were cancelled, failed,
    // printed, printed: only the third call handed a ticket out, so the fourth is the first to be
    // a duplicate.
    ASSERT_EQ(printer->received.size(), 4);
    EXPECT_FALSE(printer->received.at(0).duplicate);
    EXPECT_FALSE(printer->received.at(1).duplicate);
    EXPECT_FALSE(printer->received.at(2).duplicate) << "a cancelled or failed print hands nothing out";
    EXPECT_TRUE(printer->received.at(3).duplicate);
    EXPECT_EQ(printer->received.at(3).code, QStringLiteral("20261215-0002"));
    // Printed and saved tickets share one count: after two prints, even the first PDF is a
    // duplicate.
    EXPECT_TRUE(savedText(id).contains(QStringLiteral("DUPLICATA")));
}

TEST_F(WeighingTicketServiceTest, refusesAWeighingNotCompletedOrUnknownAndKeepsACodeInsideTheFolder)
{
    const qint64 pending = insertCompleted(QStringLiteral("EN-COURS"), QStringLiteral("in_progress"));
    const Result<QString> refused = QCoro::waitFor(service->saveAsPdf(pending, std::nullopt));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(refused.failure()->message(), QStringLiteral("Le ticket n'existe que pour une pesee terminee"));
    const Result<QString> unknown = QCoro::waitFor(service->saveAsPdf(9999, std::nullopt));
    ASSERT_TRUE(unknown.isFailure());
    EXPECT_EQ(unknown.failure()->message(), QStringLiteral("Pesee introuvable"));
    // Checked before the next save writes a file: neither refusal may leave anything in the
    // folder.
    EXPECT_TRUE(QDir(documents->path()).isEmpty());

    const qint64 awkward = insertCompleted(QStringLiteral("../../etc/passwd 1"));
    const Result<QString> saved = QCoro::waitFor(service->saveAsPdf(awkward, std::nullopt));
    ASSERT_FALSE(saved.isFailure());
    // Each dot, slash and space of the code becomes an underscore. "../../" gives six of them
    // after the one that follows "ticket", so the file stays directly in the documents folder.
    EXPECT_EQ(saved.value(), documents->filePath(QStringLiteral("ticket_______etc_passwd_1.pdf")));
}

TEST_F(WeighingTicketServiceTest, aFolderThatTakesNoFileIsToldAndNothingCountsAsHandedOut)
{
    const qint64 id = insertCompleted(QStringLiteral("20261215-0003"));
    // A directory that already bears the ticket's file name makes the write fail, even for a user
    // whom file permissions would not stop.
    ASSERT_TRUE(QDir(documents->path()).mkdir(QStringLiteral("ticket_20261215-0003.pdf")));
    const Result<QString> refused = QCoro::waitFor(service->saveAsPdf(id, std::nullopt));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_TRUE(refused.failure()->message().startsWith(QStringLiteral("Ecriture du fichier impossible: "))) << refused.failure()->message().toStdString();
    // Frees the name for the second attempt. rmdir() removes only an empty directory, so its
    // success also shows that nothing was written inside.
    ASSERT_TRUE(QDir(documents->path()).rmdir(QStringLiteral("ticket_20261215-0003.pdf")));
    EXPECT_FALSE(savedText(id).contains(QStringLiteral("DUPLICATA")));
}

// The ticket's file name in the documents folder is a link to the database: the ticket is refused,
// the database keeps every byte and nothing counts as handed out. "Print to file" in the system's
// dialog into the database is refused the same way.
TEST_F(WeighingTicketServiceTest, aTicketIsNeverWrittenOntoTheDatabase)
{
    const qint64 id = insertCompleted(QStringLiteral("20261215-0004"));
    const QString databasePath = dir.filePath(QStringLiteral("tarvelo.db"));
    const QString ticketPath = documents->filePath(QStringLiteral("ticket_20261215-0004.pdf"));
    // The link bears the ticket's name and points to the database, so a plain write to the
    // ticket's path would go through it into the database file.
    ASSERT_TRUE(QFile::link(databasePath, ticketPath));
    const auto sum = [&] {
        QFile file(databasePath);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
    };
    // Taken after the weighing is inserted, since that insertion may itself change the file.
    const QByteArray before = sum();
    const Result<QString> refused = QCoro::waitFor(service->saveAsPdf(id, std::nullopt));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_TRUE(refused.failure()->message().contains(QStringLiteral("est la base de donnees elle-meme"))) << refused.failure()->message().toStdString();
    EXPECT_EQ(sum(), before);
    EXPECT_EQ(QCoro::waitFor(TicketIssuesQueries::count(*database, id)), 0);

    // The recording printer compares no paths; this part checks how the service turns a refusal
    // into a failure that is not counted. The comparison itself is checked on a QPrinter below.
    printer->answer = ITicketPrinter::Outcome::refused;
    const Result<ITicketPrinter::Outcome> printed = QCoro::waitFor(service->print(id, std::nullopt, nullptr));
    ASSERT_TRUE(printed.isFailure());
    EXPECT_EQ(printed.failure()->message(), QStringLiteral("Impression refusee : le fichier choisi est la base de donnees elle-meme ; rien n'a ete ecrit"));
    EXPECT_EQ(QCoro::waitFor(TicketIssuesQueries::count(*database, id)), 0);

    // Nothing is painted here, only the output name matters. The link counts as the database
    // although its path differs, another name in the same folder does not, and an empty name means
    // that no file is written.
    QPrinter toFile;
    toFile.setOutputFileName(ticketPath);
    EXPECT_TRUE(SystemTicketPrinter::writesOnto(toFile, databasePath));
    toFile.setOutputFileName(documents->filePath(QStringLiteral("autre.pdf")));
    EXPECT_FALSE(SystemTicketPrinter::writesOnto(toFile, databasePath));
    toFile.setOutputFileName(QString());
    EXPECT_FALSE(SystemTicketPrinter::writesOnto(toFile, databasePath));
}

// What the journal and the prices add to a ticket: the marks of weights keyed in by hand with
// their footnote, the amount, and the digest; a field never filled in prints "-".
TEST(WeighingTicketBuilder, marksManualWeightsAndPrintsADashForWhatIsMissing)
{
    WeighingTicketFacts facts;
    facts.weighing.weighingCode = QStringLiteral("M-1");
    facts.weighing.weight1 = 1250.5;
    facts.weighing.weight2 = 410.5;
    facts.weighing.netWeight = 840.0;
    // A plate made only of spaces must count as missing, like the farmer and the operator that are
    // left unset: all three print "-".
    facts.weighing.licensePlate = QStringLiteral("   ");
    // Only the second weight is marked, so the first must come out without "(manuel)".
    facts.weight2Manual = true;
    facts.amountText = QStringLiteral("798 000 FCFA");
    facts.unitPriceText = QStringLiteral("1 000 FCFA / kg");
    facts.digest = QStringLiteral("0123456789abcdef");
    facts.issuedAt = issuedAt;
    const WeighingTicket ticket = WeighingTicketBuilder::build(facts);
    EXPECT_TRUE(ticket.companyLines.isEmpty());
    EXPECT_EQ(ticket.weights.at(0).value, QStringLiteral("1250.500 kg"));
    EXPECT_EQ(ticket.weights.at(1).value, QStringLiteral("410.500 kg (manuel)"));

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("t.pdf"));
    ASSERT_FALSE(WeighingTicketPdf::save(ticket, file).has_value());
    const QString text = PdfText::page(file, 1);
    for (const QString &expected : {QStringLiteral("410.500 kg (manuel)"), WeighingTicketBuilder::manualFootnote,
                                    QStringLiteral("798 000 FCFA"), QStringLiteral("1 000 FCFA / kg"), QStringLiteral("Empreinte: 0123456789abcdef"),
                                    QStringLiteral("Producteur -"), QStringLiteral("Immatriculation -"), QStringLiteral("Pese par: -")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
}

// A name long enough to fill the page is cut with an ellipsis, and the signature line stays on
// the one page.
TEST(WeighingTicketPdf, aVeryLongNameKeepsTheTicketOnOnePage)
{
    WeighingTicketFacts facts;
    facts.weighing.weighingCode = QStringLiteral("L-1");
    // Two kinds of length: 1120 characters with spaces where a line can break, and below them 3000
    // without any, which cannot be wrapped between words.
    facts.weighing.farmerName = QString(QStringLiteral("Nom tres long ")).repeated(80);
    facts.weighing.transporter = QString(QStringLiteral("x")).repeated(3000);
    facts.issuedAt = issuedAt;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("long.pdf"));
    ASSERT_FALSE(WeighingTicketPdf::save(WeighingTicketBuilder::build(facts), file).has_value());
    EXPECT_EQ(PdfText::pageCount(file), 1);
    // The page count alone would not show a signature line pushed off the page, so its text is
    // looked for too.
    EXPECT_TRUE(PdfText::page(file, 1).contains(QStringLiteral("Signature du producteur")));
}

} // namespace
