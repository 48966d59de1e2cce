// "tarvelo export" run as the real program, without a display, on a real database file: each
// option narrows the list as the weighings tab does, wrong options and dates end with 2 and a
// French message, a database that cannot be read with 1, and a missing one is never created.
#include "support/pdf_text.h"
#include "strict_csv.h"

#include "core/database/app_database.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// In milliseconds: two minutes for one run of the program.
constexpr int timeout = 120000;

struct ProgramRun {
    // -1 marks a run that did not end normally; it differs from the exit codes 0, 1 and 2 that the
    // tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

class WeighingsExportCommandTest : public ::testing::Test {
protected:
    // The database is built once and shared by the whole suite, so a test that moves or touches it
    // must put it back for the ones that follow.
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir;
        ASSERT_TRUE(QDir().mkpath(documentsFolder()));
        fill(databasePath());
    }
    static void TearDownTestSuite()
    {
        delete home;
        home = nullptr;
    }

    static QString documentsFolder() { return home->filePath(QStringLiteral("Documents")); }
    // This is where the program looks when no --database is given, since run() points HOME at the
    // temporary folder. Tests without that option depend on this name and place.
    static QString databasePath() { return QDir(documentsFolder()).filePath(QStringLiteral("tarvelo.db")); }

    // Four weighings over three months: two producers and two products whose names need escaping
    // or accents, one weighing of each status and a second completed one.
    static void fill(const QString &path)
    {
        // Destroyed when fill() returns, so the tests start the program after this process has let
        // go of the file.
        AppDatabase database(path);
        auto insertNamed = [&](const QString &farmer, const QString &product) {
            FarmersCompanion farmerRow;
            farmerRow.name = farmer;
            ProductsCompanion productRow;
            productRow.name = product;
            // waitFor() blocks until the insert is done, which fixes the order of the rows and
            // with it their ids.
            QCoro::waitFor(database.insertFarmer(farmerRow));
            QCoro::waitFor(database.insertProduct(productRow));
        };
        // The weighings below refer to farmers and products by the ids 1 and 2, so these two calls
        // must stay first and in this order in the fresh database.
        insertNamed(QStringLiteral("Dupont & Fils"), QStringLiteral("Cacao"));
        insertNamed(QStringLiteral("Kone"), QStringLiteral("Café"));
        auto insert = [&](const QString &code, const QString &status, const QDateTime &date, std::optional<double> net, qint64 farmer, qint64 product) {
            WeighingsCompanion row;
            row.weighingCode = code;
            row.status = status;
            row.weighingDate1 = std::optional<QDateTime>(date.addSecs(-1800));
            row.weight1 = std::optional<double>(1200.0);
            // Without a net weight the row gets just its first weighing, half an hour before the
            // given date. With 500 the second weight is 1200 - 500 = 700.
            if (net) {
                row.weighingDate2 = std::optional<QDateTime>(date);
                row.weight2 = std::optional<double>(1200.0 - *net);
                row.netWeight = net;
            }
            row.farmerId = std::optional<qint64>(farmer);
            row.productId = std::optional<qint64>(product);
            row.productPrice = std::optional<double>(1000.0);
            QCoro::waitFor(database.insertWeighing(row));
        };
        insert(QStringLiteral("A-0001"), QStringLiteral("completed"), QDateTime(QDate(2025, 1, 10), QTime(10, 0)), 500.0, 1, 1);
        insert(QStringLiteral("B-0002"), QStringLiteral("completed"), QDateTime(QDate(2025, 2, 5), QTime(9, 0)), 300.0, 2, 2);
        insert(QStringLiteral("C-0003"), QStringLiteral("in_progress"), QDateTime(QDate(2025, 2, 10), QTime(8, 30)), std::nullopt, 1, 2);
        insert(QStringLiteral("D-0004"), QStringLiteral("cancelled"), QDateTime(QDate(2025, 3, 1), QTime(16, 0)), std::nullopt, 2, 1);
    }

    // The program with no display at all: neither an X server, nor Wayland, nor a chosen platform.
    static ProgramRun run(const QStringList &arguments)
    {
        // Starts from the environment of the test run and changes only what matters, so library
        // paths and the like still reach the program.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        // Home, settings and data folders all lie in the temporary folder, so a run does not read
        // or change those of the person running the tests.
        environment.insert(QStringLiteral("HOME"), home->path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home->filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral(".local/share")));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TARVELO_PROGRAM), QStringList{QStringLiteral("export")} + arguments);
        ProgramRun result;
        // waitForFinished() also returns false when the program could not be started, so a wrong
        // program path ends up here as well.
        if (!program.waitForFinished(timeout) || program.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "tarvelo export did not end: " << program.readAllStandardError().toStdString();
            program.kill();
            // Waits for the killed process to end, so that the QProcess is not destroyed while its
            // program still runs.
            program.waitForFinished();
            return result;
        }
        result.exitCode = program.exitCode();
        result.out = QString::fromUtf8(program.readAllStandardOutput());
        result.err = QString::fromUtf8(program.readAllStandardError());
        return result;
    }

    // The codes listed in a ".doc" export, in their order.
    static QStringList codesIn(const QString &docPath)
    {
        QFile file(docPath);
        if (!file.open(QIODevice::ReadOnly)) {
            // A marker and not an empty list: a filter that matches nothing expects an empty list,
            // and a missing file must not pass for it.
            return {QStringLiteral("(no file)")};
        }
        QStringList codes;
        // The export is read as HTML text with a cell to a line. The multiline option makes ^ and
        // $ match at each line, and the pattern accepts just the codes A to D that fill() writes.
        const QRegularExpression code(QStringLiteral("^<td>([A-D]-\\d{4})</td>$"), QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch &match : code.globalMatch(QString::fromUtf8(file.readAll()))) {
            codes << match.captured(1);
        }
        return codes;
    }

    QString output(const QString &name) const { return out.filePath(name); }

    // Static because the suite shares it, and a pointer so that the folder is made and removed by
    // the suite's set-up and tear-down.
    static QTemporaryDir *home;
    // A fresh folder for each test, so a file found in it was written by that test.
    QTemporaryDir out;
};

QTemporaryDir *WeighingsExportCommandTest::home = nullptr;

TEST_F(WeighingsExportCommandTest, EachOptionNarrowsTheListAsTheWeighingsTabDoes)
{
    struct Case {
        QStringList options;
        QStringList codes;
    };
    // The first case gives the full list, latest first, and the others are parts of it in the same
    // order. --au includes its whole day: B-0002 was weighed on 05/02 at 09:00 and stays in with
    // --au 05/02/2025. Names match whatever their case, "--du=" works like "--du" with a separate
    // value, and a client nobody has gives an empty export that still ends with 0.
    const Case cases[] = {
        {{}, {QStringLiteral("D-0004"), QStringLiteral("C-0003"), QStringLiteral("B-0002"), QStringLiteral("A-0001")}},
        {{QStringLiteral("--du"), QStringLiteral("01/02/2025")}, {QStringLiteral("D-0004"), QStringLiteral("C-0003"), QStringLiteral("B-0002")}},
        {{QStringLiteral("--au"), QStringLiteral("05/02/2025")}, {QStringLiteral("B-0002"), QStringLiteral("A-0001")}},
        {{QStringLiteral("--du=01/02/2025"), QStringLiteral("--au=28/02/2025")}, {QStringLiteral("C-0003"), QStringLiteral("B-0002")}},
        {{QStringLiteral("--client"), QStringLiteral("DUPONT & fils")}, {QStringLiteral("C-0003"), QStringLiteral("A-0001")}},
        {{QStringLiteral("--produit"), QStringLiteral("café")}, {QStringLiteral("C-0003"), QStringLiteral("B-0002")}},
        {{QStringLiteral("--statut"), QStringLiteral("terminee")}, {QStringLiteral("B-0002"), QStringLiteral("A-0001")}},
        {{QStringLiteral("--statut"), QStringLiteral("en_cours")}, {QStringLiteral("C-0003")}},
        {{QStringLiteral("--statut"), QStringLiteral("annulee")}, {QStringLiteral("D-0004")}},
        {{QStringLiteral("--client"), QStringLiteral("Personne")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        // The cases share one file name, so each run also has to replace the file of the run
        // before.
        const QString path = output(QStringLiteral("liste.doc"));
        const ProgramRun result = run(QStringList{QStringLiteral("--format"), QStringLiteral("doc"), QStringLiteral("--output"), path,
                                           QStringLiteral("--database"), databasePath()}
                               + c.options);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(codesIn(path), c.codes);
        EXPECT_TRUE(result.out.contains(QStringLiteral("%1 pesee(s)").arg(c.codes.size()))) << result.out.toStdString();
    }
}

TEST_F(WeighingsExportCommandTest, PdfWithFiltersFromTheApplicationsOwnDatabase)
{
    const QString path = output(QStringLiteral("mensuel.pdf"));
    // No --database here, so the program has to find the default one by itself. --du excludes
    // nothing, as the earliest weighing is of 10/01; the status is what leaves two of the four.
    const ProgramRun result = run({QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--output"), path, QStringLiteral("--du"),
                            QStringLiteral("01/01/2025"), QStringLiteral("--statut"), QStringLiteral("terminee")});

    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_EQ(PdfText::pageCount(path), 1);
    const QStringList lines = PdfText::pageLines(path, 1);
    // Guards the fixed positions read below; a shorter page would otherwise be indexed out of
    // range.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("Filtres appliques:"));
    EXPECT_EQ(lines[2], QStringLiteral("Du: 01/01/2025 Statut: Terminee"));
    // 300 kg x 1000 = 300 000. The weight has a decimal point here, unlike the comma of the CSV
    // export.
    EXPECT_TRUE(lines.contains(QStringLiteral("B-0002 05/02/2025 09:00 Kone Café 300.0 kg Terminee 300 000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("A-0001 10/01/2025 10:00 Dupont & Fils Cacao 500.0 kg Terminee 500 000")));
    // The total of the two listed rows, 300 000 + 500 000, and below it their weight, 300 + 500 =
    // 800 kg.
    EXPECT_TRUE(lines.contains(QStringLiteral("800 000 FCFA")));
    EXPECT_TRUE(lines.contains(QStringLiteral("800.0 kg")));
    // The last line holds the time of the run, so its start and end are compared and not the
    // whole.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Genere le "))) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Page 1 / 1")));
}

TEST_F(WeighingsExportCommandTest, CsvForASpreadsheet)
{
    const QString path = output(QStringLiteral("pesees.csv"));
    const ProgramRun result = run({QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--output"), path, QStringLiteral("--client"),
                                   QStringLiteral("kone")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QString error;
    const std::optional<QList<QStringList>> rows = StrictCsv::read(QString::fromUtf8(bytes.mid(3)), error);
    ASSERT_TRUE(rows) << error.toStdString();
    // The title row and the two weighings of Kone, found although the option was written in lower
    // case.
    ASSERT_EQ(rows->size(), 3);
    // Latest first: the cancelled one, then the completed one with its amount (300 kg at 1000 FCFA/kg).
    EXPECT_EQ(rows->at(1).value(0), QStringLiteral("D-0004"));
    // value() gives an empty string for a missing column where at() would stop the program, so a
    // short row shows up as a plain failed comparison.
    EXPECT_EQ(rows->at(2).value(0), QStringLiteral("B-0002"));
    EXPECT_EQ(rows->at(2).value(3), QStringLiteral("Kone"));
    EXPECT_EQ(rows->at(2).value(4), QStringLiteral("Café"));
    EXPECT_EQ(rows->at(2).value(9), QStringLiteral("300,000"));
    EXPECT_EQ(rows->at(2).value(14), QStringLiteral("300000"));
}

TEST_F(WeighingsExportCommandTest, ExistingOutputIsReplaced)
{
    const QString path = output(QStringLiteral("liste.doc"));
    QFile previous(path);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("ancien contenu");
    // Closing writes the old content out before the program starts, so there really is something
    // to replace.
    previous.close();

    const ProgramRun result = run({QStringLiteral("--format"), QStringLiteral("doc"), QStringLiteral("--output"), path, QStringLiteral("--statut"),
                            QStringLiteral("annulee")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(codesIn(path), QStringList{QStringLiteral("D-0004")});
}

TEST_F(WeighingsExportCommandTest, WrongOptionOrDateEndsWithTwoAndWritesNothing)
{
    const QString path = output(QStringLiteral("x.pdf"));
    // A complete set of options. The first five cases add one mistake to it, so that mistake is
    // the cause of the refusal.
    const QStringList valid{QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--output"), path};
    struct Case {
        QStringList arguments;
        QString message;
    };
    // 31/02/2025 has the right form but is no real day, while 2025-01-31 is a real day in the
    // wrong form: both are refused. The last three cases give an unknown format, no format and no
    // output.
    const Case cases[] = {
        {valid + QStringList{QStringLiteral("--mois"), QStringLiteral("01")}, QStringLiteral("Option inconnue: \"--mois\"")},
        {valid + QStringList{QStringLiteral("--du")}, QStringLiteral("Valeur manquante apres --du")},
        {valid + QStringList{QStringLiteral("--du"), QStringLiteral("31/02/2025")}, QStringLiteral("Date invalide pour --du: \"31/02/2025\"")},
        {valid + QStringList{QStringLiteral("--au"), QStringLiteral("2025-01-31")}, QStringLiteral("Date invalide pour --au: \"2025-01-31\"")},
        {valid + QStringList{QStringLiteral("--statut"), QStringLiteral("finie")}, QStringLiteral("Statut inconnu: \"finie\"")},
        {{QStringLiteral("--format"), QStringLiteral("xls"), QStringLiteral("--output"), path}, QStringLiteral("Format inconnu: \"xls\"")},
        {{QStringLiteral("--output"), path}, QStringLiteral("Option --format manquante")},
        {{QStringLiteral("--format"), QStringLiteral("pdf")}, QStringLiteral("Option --output manquante")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.startsWith(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("Usage: tarvelo export --format pdf|doc|csv --output FICHIER")));
        // The path is shared by the cases, so a file written by one would make this check fail for
        // the later ones too.
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(WeighingsExportCommandTest, DatabaseThatCannotBeReadEndsWithOneAndMissingOneIsNotCreated)
{
    const QString missing = out.filePath(QStringLiteral("absente.db"));
    const QString garbage = out.filePath(QStringLiteral("texte.db"));
    QFile text(garbage);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // An existing file that is not empty but holds no database, to tell "cannot be read" from "not
    // found".
    text.write(QByteArray(4096, 'x'));
    text.close();
    const QString path = output(QStringLiteral("x.doc"));
    struct Case {
        QString database;
        QString message;
    };
    // A folder counts as not found, like a missing file: something exists at that path, but it is
    // no database file.
    const Case cases[] = {
        {missing, QStringLiteral("Base de donnees introuvable: ") + missing},
        {out.path(), QStringLiteral("Base de donnees introuvable: ") + out.path()},
        {garbage, QStringLiteral("Base de donnees illisible")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        const ProgramRun result = run({QStringLiteral("--format"), QStringLiteral("doc"), QStringLiteral("--output"), path, QStringLiteral("--database"), c.database});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.startsWith(c.message)) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    // Looking for the database must not create an empty one under the missing name, which the next
    // run would then take for real.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(WeighingsExportCommandTest, MissingDefaultDatabaseIsNotCreatedEither)
{
    // Moved aside and not deleted, because the rest of the suite uses the same database.
    const QString stored = databasePath() + QStringLiteral(".mis-de-cote");
    ASSERT_TRUE(QFile::rename(databasePath(), stored));
    const ProgramRun result = run({QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--output"), output(QStringLiteral("x.pdf"))});
    // Noted before the clean-up, which removes the evidence. The checks follow after the database
    // is back, so a failure in them does not leave the other tests without it.
    const bool created = QFile::exists(databasePath());
    // QFile::rename() does not overwrite, so a database wrongly created by the run would block the
    // restoring below. Where there is none, the call does nothing.
    QFile::remove(databasePath());
    ASSERT_TRUE(QFile::rename(stored, databasePath()));

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("Base de donnees introuvable: ") + databasePath())) << result.err.toStdString();
    EXPECT_FALSE(created);
}

TEST_F(WeighingsExportCommandTest, OutputThatCannotBeWrittenEndsWithOne)
{
    // The folder "absent" does not exist, and the message must name that folder rather than the
    // file.
    const QString path = out.filePath(QStringLiteral("absent/liste.pdf"));
    const ProgramRun result = run({QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--output"), path});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("Export impossible: Dossier introuvable: ") + out.filePath(QStringLiteral("absent"))))
        << result.err.toStdString();
}

} // namespace

// "--output" names the database under another name: written differently, a symbolic link, a hard
// link, and the default database of the documents folder. Exit 1, not a byte of it changed.
TEST_F(WeighingsExportCommandTest, TheDatabaseUnderAnyNameIsNeverTheOutput)
{
    const QString link = output(QStringLiteral("lien.pdf"));
    const QString hardLink = output(QStringLiteral("dur.csv"));
    ASSERT_TRUE(QFile::link(databasePath(), link));
    // A hard link is a second directory entry for the same file, so resolving the path does not
    // lead back to the database; the program has to compare the files themselves. The leading ::
    // is needed because the local variable link hides the system function.
    ASSERT_EQ(::link(QFile::encodeName(databasePath()).constData(), QFile::encodeName(hardLink).constData()), 0);
    const auto sum = [] {
        QFile file(databasePath());
        // A database that can no longer be opened gives an empty array, which differs from a
        // digest taken before the runs.
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
    };
    const QByteArray before = sum();
    struct Case {
        const char *format;
        QString output;
        QStringList database;
    };
    // The same file is named by its plain path, through "./", through "../Documents", by both
    // links, and lastly with the link on the database side. Both the default database and an
    // explicit one are covered.
    const QList<Case> cases{
        {"pdf", databasePath(), {}},
        {"csv", documentsFolder() + QStringLiteral("/./tarvelo.db"), {QStringLiteral("--database"), databasePath()}},
        {"doc", documentsFolder() + QStringLiteral("/../Documents/tarvelo.db"), {QStringLiteral("--database"), databasePath()}},
        {"pdf", link, {QStringLiteral("--database"), databasePath()}},
        {"csv", hardLink, {}},
        {"doc", databasePath(), {QStringLiteral("--database"), link}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        const ProgramRun result = run(QStringList{QStringLiteral("--format"), QLatin1String(c.format), QStringLiteral("--output"), c.output} + c.database);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("est la base de donnees elle-meme"))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        // Compared after each run and not once at the end, so the trace names the case that
        // changed the file.
        EXPECT_EQ(sum(), before);
    }
    // A writer that puts a new file in place of the old would leave the database intact but turn
    // the link into an ordinary file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The two links and nothing else: hidden files are listed too, so a temporary file left by a
    // refused export would be counted.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}
