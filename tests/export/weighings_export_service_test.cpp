// The export service on a real documents folder: the file's name from the clock, the same minute
// replacing the file, the opener handed the path, and a folder that takes no file told plainly
// with nothing left in it. Building runs on a worker thread while the caller's loop goes on.
#include "export_test_weighings.h"
#include "support/pdf_text.h"

#include "core/database/app_database.h"
#include "core/platform/documents_directory.h"
#include "core/platform/file_opener.h"
#include "features/statistics/data/services/weighings_csv_document.h"
#include "features/statistics/data/services/weighings_export_service.h"
#include "features/statistics/data/services/weighings_word_document.h"
#include "support/blocking_wait.h"
#include "support/file_size_limit.h"
#include "support/fixed_clock.h"
#include "support/permission_checks_enforced.h"
#include "support/temporary_documents_directory.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

using namespace ExportTestWeighings;

// Plays the program that opens files. It keeps each path it is given and answers with `answer`, so
// a test can see what the service asked for and choose whether the opening succeeds.
class RecordingFileOpener : public IFileOpener {
public:
    QCoro::Task<bool> open(QString filePath) override
    {
        // The path is kept before the answer is given, so a refused opening is recorded too.
        opened << filePath;
        co_return answer;
    }
    QStringList opened;
    // Read at each call, so a test can change it between two exports made with the same service.
    bool answer = true;
};

// Hands back the path it was built with, without creating or checking anything. That lets a test
// name a folder that is missing, is really a file, or is no path at all.
class DocumentsAt : public IDocumentsDirectory {
public:
    explicit DocumentsAt(QString path) : _path(std::move(path)) {}
    QString path() const override { return _path; }

private:
    QString _path;
};

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WeighingsExportServiceTest : public ::testing::Test {
protected:
    // Builds a service on another folder but with the fixture's own opener and clock, so
    // `opener->opened` still tells what that service tried to open.
    WeighingsExportService serviceIn(std::shared_ptr<IDocumentsDirectory> directory)
    {
        return WeighingsExportService(std::move(directory), opener, clock);
    }

    std::shared_ptr<TemporaryDocumentsDirectory> documents = std::make_shared<TemporaryDocumentsDirectory>();
    std::shared_ptr<RecordingFileOpener> opener = std::make_shared<RecordingFileOpener>();
    // The five seconds are there to be dropped: 14:30:05 must give a name ending in 14-30.
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 1, 15), QTime(14, 30, 5)));
    // Members are built in the order of their declaration, so this one must stay below the three
    // pointers it copies; above them it would read pointers not yet constructed.
    WeighingsExportService service{documents, opener, clock};
    // One finished and one pending weighing, so that an export shows both kinds of row.
    const QList<WeighingEntity> weighings{completed(QStringLiteral("20250115-0002"), QStringLiteral("15/01/2025 14:00"), 840.0),
                                          pending(QStringLiteral("20250115-0003"), QStringLiteral("15/01/2025 14:10"), 1250.5)};
};

TEST_F(WeighingsExportServiceTest, PdfIsWrittenInTheDocumentsFolderUnderTheMinutesNameAndOpened)
{
    EXPECT_EQ(blockingWait(service.exportToPdf({}, weighings)).failure, std::nullopt);

    const QString expected = documents->filePath(QStringLiteral("pesees_2025-01-15_14-30.pdf"));
    // Comparing the whole list checks the path and also that the opener was called exactly once.
    EXPECT_EQ(opener->opened, QStringList{expected});
    EXPECT_EQ(PdfText::pageCount(expected), 1);
    EXPECT_TRUE(PdfText::page(expected, 1).contains(QStringLiteral("20250115-0003 15/01/2025 14:10 Kone Cacao 1250.5 kg (1ere) En cours")));
    // Hidden files are listed as well, so a temporary file with a leading dot would make this
    // fail.
    EXPECT_EQ(QDir(documents->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pesees_2025-01-15_14-30.pdf")});
}

TEST_F(WeighingsExportServiceTest, WordDocumentIsTheHtmlPageInUtf8UnderTheMinutesName)
{
    WeighingsFilter filter;
    filter.farmerName = QStringLiteral("Kone");
    EXPECT_EQ(blockingWait(service.exportToWord(filter, weighings)).failure, std::nullopt);

    const QString expected = documents->filePath(QStringLiteral("pesees_2025-01-15_14-30.doc"));
    EXPECT_EQ(opener->opened, QStringList{expected});
    // The expected page is built from the same filter and clock as the export, then compared byte
    // for byte, encoding included.
    EXPECT_EQ(contentOf(expected), WeighingsWordDocument(filter, weighings, clock->now()).utf8());
}

TEST_F(WeighingsExportServiceTest, CsvIsWrittenUnderTheMinutesNameAndOpened)
{
    EXPECT_EQ(blockingWait(service.exportToCsv({}, weighings)).failure, std::nullopt);

    const QString expected = documents->filePath(QStringLiteral("pesees_2025-01-15_14-30.csv"));
    EXPECT_EQ(opener->opened, QStringList{expected});
    EXPECT_EQ(contentOf(expected), WeighingsCsvDocument(weighings).utf8());
}

// A disk that fills up while the file is written: the earlier file of that name stays whole,
// nothing is opened and no temporary file is left beside it.
TEST_F(WeighingsExportServiceTest, ACsvThatCannotBeWrittenWholeLeavesTheEarlierFileAsItWas)
{
    ASSERT_EQ(blockingWait(service.exportToCsv({}, weighings)).failure, std::nullopt);
    const QString path = documents->filePath(QStringLiteral("pesees_2025-01-15_14-30.csv"));
    const QByteArray before = contentOf(path);
    // The first export was opened too; its entry must go before the list can show that the failed
    // one opened nothing.
    opener->opened.clear();
    std::optional<QString> failure;
    {
        // The limit lives only in this block, while `failure` is declared outside to outlive it.
        // 2000 rows pass 4096 bytes as soon as a row takes more than about two bytes, so the write
        // stops part way.
        const FileSizeLimit limit(4096);
        failure = blockingWait(service.exportToCsv({}, many(2000))).failure;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(contentOf(path), before);
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_EQ(QDir(documents->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pesees_2025-01-15_14-30.csv")});
}

TEST_F(WeighingsExportServiceTest, SecondExportOfTheSameMinuteReplacesTheFirst)
{
    for (const bool pdf : {true, false}) {
        SCOPED_TRACE(pdf ? "pdf" : "doc");
        const QString name = pdf ? QStringLiteral("pesees_2025-01-15_14-30.pdf") : QStringLiteral("pesees_2025-01-15_14-30.doc");
        auto exportOf = [&](QList<WeighingEntity> list) {
            return blockingWait(pdf ? service.exportToPdf({}, std::move(list)) : service.exportToWord({}, std::move(list))).failure;
        };
        // 14:30:00 and 14:30:59 are the two ends of one minute, so both exports must arrive at the
        // same file name.
        clock->set(QDateTime(QDate(2025, 1, 15), QTime(14, 30, 0)));
        // The longer list goes first: were the second file written over the first without
        // replacing it, the rest of the 80 rows would show in the page count or the byte
        // comparison below.
        ASSERT_EQ(exportOf(many(80)), std::nullopt);
        clock->set(QDateTime(QDate(2025, 1, 15), QTime(14, 30, 59)));
        ASSERT_EQ(exportOf(weighings), std::nullopt);

        const QString path = documents->filePath(name);
        if (pdf) {
            EXPECT_EQ(PdfText::pageCount(path), 1);
            EXPECT_TRUE(PdfText::page(path, 1).contains(QStringLiteral("20250115-0003")));
        } else {
            // The clock still stands at 14:30:59, the time of the second export, so the expected
            // page is built for that time.
            EXPECT_EQ(contentOf(path), WeighingsWordDocument({}, weighings, clock->now()).utf8());
        }
        // The opener's list is not cleared between the two formats, so the calls are counted by
        // path: two for this file.
        EXPECT_EQ(opener->opened.count(path), 2);
    }
    // Four exports leave two files, one for each extension.
    EXPECT_EQ(QDir(documents->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(WeighingsExportServiceTest, FolderThatTakesNoFileIsToldAndLeftEmpty)
{
    QTemporaryDir parent;
    const QString readOnly = parent.filePath(QStringLiteral("lecture-seule"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // Read and execute without write: the folder can be listed and entered, but no file can be
    // created in it.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const QString aFile = parent.filePath(QStringLiteral("fichier"));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. An empty file is enough to stand where a folder is expected.
    ASSERT_TRUE(QFile(aFile).open(QIODevice::WriteOnly));

    struct Case {
        const char *name;
        QString folder;
        // Compared as the beginning of the message, so the service may add details after it.
        QString reason;
    };
    const Case cases[] = {
        {"no folder given by the platform", QString(), QStringLiteral("Dossier des documents introuvable")},
        {"missing folder", parent.filePath(QStringLiteral("absent")), QStringLiteral("Dossier introuvable: ") + parent.filePath(QStringLiteral("absent"))},
        {"a file in place of the folder", aFile, QStringLiteral("Dossier introuvable: ") + aFile},
        {"read-only folder", readOnly, QStringLiteral("Ecriture impossible dans le dossier ") + readOnly},
    };
    // The worker threads that write must not bypass the folder's permissions as root does.
    PermissionChecksEnforced enforced;
    // Besides waiting, this removes the pool's idle threads. Threads the pool starts afterwards
    // inherit the credentials of the thread that starts them, now that `enforced` exists; an older
    // thread would have kept its own.
    QThreadPool::globalInstance()->waitForDone();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WeighingsExportService failing = serviceIn(std::make_shared<DocumentsAt>(c.folder));
        for (const bool pdf : {true, false}) {
            const std::optional<QString> failure = blockingWait(pdf ? failing.exportToPdf({}, weighings) : failing.exportToWord({}, weighings)).failure;
            ASSERT_TRUE(failure.has_value());
            EXPECT_TRUE(failure->startsWith(c.reason)) << failure->toStdString();
        }
    }
    // Without NoDotAndDotDot the entries "." and ".." would be listed and the folder would never
    // look empty.
    EXPECT_TRUE(QDir(readOnly).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(opener->opened.isEmpty());
    // Drops the threads started under the enforced permissions, so that later tests do not reuse
    // them.
    QThreadPool::globalInstance()->waitForDone();
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(WeighingsExportServiceTest, LongExportLeavesTheCallersLoopRunning)
{
    const QString path = documents->filePath(QStringLiteral("pesees_2025-01-15_14-30.pdf"));
    int ticksWhileBuilding = 0;
    QTimer ticker;
    // Counts the ticks that fire while the finished file does not exist yet. The timer needs this
    // thread's event loop, so a build that held the thread would leave the count at zero; ticks
    // after the file appears add nothing.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileBuilding += QFile::exists(path) ? 0 : 1; });
    ticker.start(1);
    EXPECT_EQ(blockingWait(service.exportToPdf({}, many(3000))).failure, std::nullopt);
    EXPECT_GT(ticksWhileBuilding, 0);
    // Confirms that the export was a long one: at about 25 rows on the first page and 28 on the
    // others, 3000 rows need a little over 106 further pages.
    EXPECT_GT(PdfText::pageCount(path), 100);
}

// A document that no program opened is told as such, with its path; its folder opens on request.
TEST_F(WeighingsExportServiceTest, TellsWhetherTheDocumentOpenedAndOpensItsFolderOnRequest)
{
    const QString expected = documents->filePath(QStringLiteral("pesees_2025-01-15_14-30.pdf"));
    const WeighingsExportOutcome opened = blockingWait(service.exportToPdf({}, weighings));
    EXPECT_EQ(opened.failure, std::nullopt);
    EXPECT_EQ(opened.filePath, expected);
    EXPECT_TRUE(opened.opened);

    // From here the opener refuses. The export must still count as a success with its file in
    // place: `failure` speaks of the writing, `opened` of the opening.
    opener->answer = false;
    const WeighingsExportOutcome unopened = blockingWait(service.exportToCsv({}, weighings));
    EXPECT_EQ(unopened.failure, std::nullopt);
    EXPECT_EQ(unopened.filePath, documents->filePath(QStringLiteral("pesees_2025-01-15_14-30.csv")));
    EXPECT_FALSE(unopened.opened);
    EXPECT_TRUE(QFileInfo::exists(unopened.filePath));

    opener->opened.clear();
    EXPECT_FALSE(blockingWait(service.openFolderOf(unopened.filePath)));
    opener->answer = true;
    EXPECT_TRUE(blockingWait(service.openFolderOf(unopened.filePath)));
    // The PDF and the CSV share a folder, so either path gives the expected one. Both calls are
    // recorded, the refused one included. The outer parentheses keep the macro from splitting its
    // arguments at the comma inside the braces.
    EXPECT_EQ(opener->opened, (QStringList{QFileInfo(expected).absolutePath(), QFileInfo(expected).absolutePath()}));
}

} // namespace

// The minute's file name in the documents folder is a link to the database (symbolic for the PDF,
// hard for the CSV and the Word document): each export is refused, the database keeps every byte
// and nothing is opened.
TEST_F(WeighingsExportServiceTest, AFileNameThatIsTheDatabaseIsRefused)
{
    QTemporaryDir elsewhere;
    const QString databasePath = elsewhere.filePath(QStringLiteral("tarvelo.db"));
    auto database = std::make_shared<AppDatabase>(databasePath);
    // A value returned by open() is a failure, so the test goes on only when there is none.
    ASSERT_FALSE(QCoro::waitFor(database->open()).has_value());
    // Unlike the fixture's service, this one is given the database, which it needs to recognise
    // the file behind the links.
    WeighingsExportService guarded(documents, opener, clock, database);
    // Reads the file anew at each call, so comparing two sums compares the content on disk at two
    // moments.
    const auto sum = [&] {
        QFile file(databasePath);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
    };
    const QByteArray before = sum();
    ASSERT_TRUE(QFile::link(databasePath, documents->filePath(QStringLiteral("pesees_2025-01-15_14-30.pdf"))));
    for (const char *extension : {"csv", "doc"}) {
        const QString name = documents->filePath(QStringLiteral("pesees_2025-01-15_14-30.") + QLatin1String(extension));
        // A hard link is a second name for the same file, with no target path to follow, so
        // comparing resolved paths would not reveal the database. The call needs both temporary
        // folders on one file system.
        ASSERT_EQ(::link(QFile::encodeName(databasePath).constData(), QFile::encodeName(name).constData()), 0);
    }
    const std::optional<QString> pdf = blockingWait(guarded.exportToPdf({}, weighings)).failure;
    const std::optional<QString> csv = blockingWait(guarded.exportToCsv({}, weighings)).failure;
    const std::optional<QString> word = blockingWait(guarded.exportToWord({}, weighings)).failure;
    for (const std::optional<QString> &failure : {pdf, csv, word}) {
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->contains(QStringLiteral("est la base de donnees elle-meme"))) << failure->toStdString();
    }
    EXPECT_EQ(sum(), before);
    EXPECT_TRUE(opener->opened.isEmpty());
    // The three links are still there and no temporary file has joined them.
    EXPECT_EQ(QDir(documents->path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
