// "A Propos" built as the application builds it, over a real database file with a backup beside
// it: the version, the file, its size and schema version, the backups, the journal's last
// verification and the libraries' licences, as text that can be selected and copied.
#include "core/common/app_page_registry.h"
#include "core/database/app_database.h"
#include "core/database/schema/schema_migrator.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/about/data/build_info.h"
#include "features/about/presentation/about_page.h"
#include "features/backups/data/services/backup_folder.h"
#include "features/integrity/presentation/integrity_cubit.h"
#include "support/blocking_wait.h"
#include "support/eventually.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int timeout = 10000;

// The page comes out of the registry, so a test prepares it by what it puts in the locator before
// openPage().
class AboutPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        databasePath = dir.filePath(QStringLiteral("tarvelo.db"));
        database = std::make_shared<AppDatabase>(databasePath);
        ASSERT_FALSE(QCoro::waitFor(database->open()).has_value());
        // The locator is shared by the whole process; emptying it here and in TearDown keeps one
        // test's services out of the next.
        sl.reset();
        sl.registerInstance<AppDatabase>(database);
        wiring::_initIntegrityFeature();
        wiring::_initAboutFeature();
    }
    void TearDown() override { sl.reset(); }

    // Builds the page and returns it once its facts are shown. The caller keeps it as a local, so
    // the page goes before TearDown empties the locator.
    std::unique_ptr<AboutPage> openPage()
    {
        auto *page = qobject_cast<AboutPage *>(AppPageRegistry::instance().build(AppPage::about));
        // ASSERT_NE needs a function returning void, so a wrong page type is noted here and the
        // null reaches the caller's ASSERT_TRUE.
        EXPECT_NE(page, nullptr);
        std::unique_ptr<AboutPage> owned(page);
        if (page) {
            // Connected before the text is read. wait() counts signals emitted after it is called,
            // so waiting on a page already filled would run into the timeout.
            QSignalSpy shown(page, &AboutPage::factsShown);
            // A small file's facts may be read, and shown, before the page is handed out.
            if (page->text().contains(QStringLiteral("Lecture..."))) {
                EXPECT_TRUE(shown.wait(timeout));
            }
        }
        return owned;
    }

    // Declared first and so destroyed last: the database reference is dropped before the folder is
    // deleted.
    QTemporaryDir dir;
    QString databasePath;
    std::shared_ptr<AppDatabase> database;
};

TEST_F(AboutPageTest, TellsTheVersionTheFileTheBackupsTheJournalAndTheLicences)
{
    const BackupFolder backups(databasePath);
    ASSERT_TRUE(backups.make());
    // Both copies are made now, so the date expected below has to come from the name: 15 December
    // 2026 at 9:30:05 gives tarvelo-2026-12-15_09-30-05.db.
    const QString older = backups.backupPathFor(QDateTime(QDate(2026, 12, 14), QTime(18, 0, 0)));
    const QString newest = backups.backupPathFor(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5)));
    ASSERT_TRUE(QFile::copy(databasePath, older));
    ASSERT_TRUE(QFile::copy(databasePath, newest));

    const std::unique_ptr<AboutPage> page = openPage();
    ASSERT_TRUE(page);
    const QString text = page->text();
    // Three numbers and nothing else: 1.4.0 passes, 1.4 and 1.4.0-beta do not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(BuildInfo::version()).hasMatch()) << BuildInfo::version().toStdString();
    // %1 adds no thousands separators, so 40960 bytes are expected as "(40960 octets)".
    const qint64 size = QFileInfo(databasePath).size();
    // Each text is looked for on its own, in no order; a miss prints the whole page. The
    // verification line must still say that none was made, as verify() runs further down.
    for (const QString &expected :
         {QStringLiteral("Version: ") + BuildInfo::version(), QStringLiteral("Construction: ") + BuildInfo::build(),
          QStringLiteral("Fichier: ") + QDir::toNativeSeparators(databasePath), QStringLiteral("(%1 octets)").arg(size),
          QStringLiteral("Version du schema: %1").arg(SchemaMigrator::currentVersion), QStringLiteral("Dossier: ") + QDir::toNativeSeparators(backups.path()),
          QStringLiteral("Derniere sauvegarde: 15/12/2026 a 09:30:05 (tarvelo-2026-12-15_09-30-05.db)"),
          QStringLiteral("Derniere verification: pas encore faite dans cette session"), QStringLiteral("Qt 6"), QStringLiteral("GNU LGPL version 3"),
          QStringLiteral("QCoro - MIT"), QStringLiteral("SQLite - domaine public"), QStringLiteral("libserialport"), QStringLiteral("QtKeychain - BSD"),
          QStringLiteral("libsodium - ISC"), QStringLiteral("OpenSSL (libcrypto) - Apache License 2.0"), QStringLiteral("Material Icons")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Lecture...")));

    // The journal's line follows the verification.
    blockingWait(sl.get<IntegrityCubit>()->verify());
    // The new database has no weighings or events, hence the two zeros. The check is repeated
    // until the timeout because the page may be updated after verify() has ended.
    ASSERT_EVENTUALLY(page->text().contains(QStringLiteral("Derniere verification: journal intact (0 pesee(s), 0 evenement(s))")), timeout);

    // Plain text, read-only, that can be selected and copied.
    auto *edit = page->findChild<QPlainTextEdit *>(QStringLiteral("aboutText"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->textInteractionFlags() & Qt::TextSelectableByMouse);
    edit->selectAll();
    edit->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page->text());
}

TEST_F(AboutPageTest, AFileNotThereYetAndNoBackupAreSaidAsSuch)
{
    // SetUp's database and the services wired to it are let go, then the wiring is repeated over a
    // path whose folder does not exist. This database is not opened here.
    database.reset();
    sl.reset();
    databasePath = dir.filePath(QStringLiteral("absent/tarvelo.db"));
    sl.registerInstance<AppDatabase>(std::make_shared<AppDatabase>(databasePath));
    wiring::_initIntegrityFeature();
    wiring::_initAboutFeature();
    const std::unique_ptr<AboutPage> page = openPage();
    ASSERT_TRUE(page);
    const QString text = page->text();
    for (const QString &expected : {QStringLiteral("Taille: fichier illisible"), QStringLiteral("Version du schema: inconnu"),
                                    QStringLiteral("Derniere sauvegarde: aucune")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(databasePath)) << "the page never creates the file";
}

} // namespace
