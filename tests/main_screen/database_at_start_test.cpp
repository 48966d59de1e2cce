// The database file at start, on the real wiring: a file that cannot be used is told on the
// gate with its reason and its path, "Reessayer" and "Quitter", and on the program's error
// output; the file keeps every byte and its mode.
#include "app_main.h"
#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "core/platform/documents_directory.h"
#include "core/platform/platform_services.h"
#include "database_lock_holder.h"
#include "shell/main_screen.h"
#include "support/eventually.h"
#include "support/memory_secure_store.h"
#include "support/permission_checks_enforced.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// In milliseconds. It bounds the polling for a view or a message as well as the waits on the child
// process.
constexpr int timeout = 30000;
const QString databaseName = QStringLiteral("tarvelo.db");

// Reads the whole file and returns its SHA-256 in hex. A file that cannot be opened gives an empty
// array, while an empty file still gives 64 characters, so the two can be told apart.
QByteArray checksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// The mask 07777 drops the file type and keeps the permission, set-id and sticky bits: a regular
// file with st_mode 0100444 gives 0444. A failed stat gives -1, which no masked mode can equal.
int modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Creates the file if it is absent and runs every statement in sql. The handle is closed on
// failure too, because sqlite3_open usually hands one back even when it fails; closing a null
// handle does nothing.
bool writeDatabaseFile(const QString &path, const char *sql)
{
    sqlite3 *database = nullptr;
    bool written = sqlite3_open(QFile::encodeName(path).constData(), &database) == SQLITE_OK
                   && sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(database);
    return written;
}

// The file carries the program's own schema version, so the cases built from it differ from a
// usable database only by their lock or their permissions.
const std::string currentVersionText =
    "CREATE TABLE kept (label TEXT); INSERT INTO kept VALUES ('a'); PRAGMA user_version = " + std::to_string(AppDatabase::schemaVersion) + ";";
// Points into currentVersionText, so that string must stay unchanged and be defined first:
// variables in one file are initialised in the order they are written.
const char *const currentVersionSql = currentVersionText.c_str();

// Answers with a fixed path, which lets start() put a test's own folder in place of the user's
// documents.
class DocumentsAt : public IDocumentsDirectory {
public:
    explicit DocumentsAt(QString path) : _path(std::move(path)) {}
    QString path() const override { return _path; }

private:
    QString _path;
};

// One way for the database file to be unusable. `prepare` builds it under the folder given and
// returns the file whose bytes must not change; the documents directory is "Documents" there.
struct StartCase {
    const char *name;
    QString reason;
    std::function<QString(const QDir &documents)> prepare;
    // The test itself takes the lock, after prepare has closed its own connection and before the
    // program starts.
    bool locked = false;
    // Root is not held back by mode bits, so these cases also need the tests to have permission
    // checks enforced on the code that opens the file.
    bool readOnly = false;
    // The platform reports no documents directory when its path is a file: the file cannot be named.
    bool documentsPathIsAFile = false;
};

QString documentsIn(const QDir &root)
{
    return root.filePath(QStringLiteral("Documents"));
}

// Nothing touches the disk until a case's prepare is called, so each test can build the cases
// afresh in its own folder. The helper below is captured by copy because the stored functions
// outlive this call.
QList<StartCase> startCases()
{
    // Creates the documents folder with its missing parents, but only names the database file;
    // each case decides what to put there.
    const auto database = [](const QDir &documents) {
        documents.mkpath(QStringLiteral("."));
        return documents.filePath(databaseName);
    };
    return {
        {"a file of random bytes", QStringLiteral("Base de donnees illisible"),
         [database](const QDir &documents) {
             const QString file = database(documents);
             // The 65536 bytes are filled as 16384 values of four bytes. Keep the size a multiple
             // of 4, or the last bytes would stay uninitialised.
             QByteArray bytes(64 * 1024, Qt::Uninitialized);
             QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
             QFile out(file);
             EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
             return file;
         }},
        {"a file of a newer version", QStringLiteral("Base de donnees creee par une version plus recente de Tarvelo"),
         [database](const QDir &documents) {
             const QString file = database(documents);
             // The 99 must stay above AppDatabase::schemaVersion for this file to count as newer.
             EXPECT_TRUE(writeDatabaseFile(file, "CREATE TABLE future_things (label TEXT); PRAGMA user_version = 99;"));
             return file;
         }},
        {"a file locked by another program", QStringLiteral("Base de donnees verrouillee par un autre programme"),
         [database](const QDir &documents) {
             const QString file = database(documents);
             EXPECT_TRUE(writeDatabaseFile(file, currentVersionSql));
             return file;
         },
         true},
        {"a read-only documents folder", QStringLiteral("Base de donnees en lecture seule"),
         [database](const QDir &documents) {
             const QString file = database(documents);
             EXPECT_TRUE(writeDatabaseFile(file, currentVersionSql));
             // The mode becomes 0555: the file can still be reached and opened, but SQLite cannot
             // create a journal beside it. The database has to be written first, since that needs
             // the journal too.
             EXPECT_TRUE(QFile::setPermissions(documents.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
             return file;
         },
         false, true},
        {"a read-only file", QStringLiteral("Base de donnees en lecture seule"),
         [database](const QDir &documents) {
             const QString file = database(documents);
             EXPECT_TRUE(writeDatabaseFile(file, currentVersionSql));
             // Mode 0444, set last because the file could not be filled through an ordinary open
             // afterwards.
             EXPECT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
             return file;
         },
         false, true},
        {"a documents path that is a file", QStringLiteral("Emplacement de la base de donnees inutilisable"),
         [](const QDir &documents) {
             // The file takes the place of the documents folder itself, so mkpath must not be
             // called first as the other cases do.
             QFile out(documents.path());
             EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write("pas un dossier") > 0);
             return documents.path();
         },
         false, false, true},
        {"a database path that is a folder", QStringLiteral("Emplacement de la base de donnees inutilisable"),
         [database](const QDir &documents) {
             // A folder takes the database's name. It has no bytes of its own to hash, so a file
             // inside is watched instead, which would be lost if the folder were replaced.
             const QString folder = database(documents);
             QDir().mkpath(folder);
             QFile inside(QDir(folder).filePath(QStringLiteral("kept.txt")));
             EXPECT_TRUE(inside.open(QIODevice::WriteOnly) && inside.write("kept") > 0);
             return inside.fileName();
         }},
    };
}

// Gives back the permissions a case took, so that its folder can be removed.
void restoreWritable(const QDir &documents)
{
    // Removing a file needs write and search permission on the folder that holds it, so a folder
    // left at 0555 would keep an ordinary user's QTemporaryDir from cleaning up.
    if (QFileInfo(documents.path()).isDir()) {
        QFile::setPermissions(documents.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The type is checked because one case has a folder under this name, and the mode set here,
    // without the execute bit, would stop it from being entered.
    if (QFileInfo(documents.filePath(databaseName)).isFile()) {
        QFile::setPermissions(documents.filePath(databaseName), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Starts the program's window inside the test process and reads what it shows. The service locator
// and platform services are shared by the whole process, so every start needs a clean-up; TearDown
// does it even when an assertion has ended the test early, and repeating stop() is allowed.
class DatabaseAtStart : public ::testing::Test {
protected:
    void TearDown() override { stop(); }

    // App::main with no arguments, as the launcher runs it, in a window of this process.
    void start(const QString &documents)
    {
        // Services left from an earlier start go first, and the folder and the in-memory store are
        // set before App::main runs, so that start-up finds them in place.
        sl.reset();
        PlatformServices::instance().setDocumentsDirectory(std::make_shared<DocumentsAt>(documents));
        PlatformServices::instance().setSecureStore(std::make_shared<MemorySecureStore>());
        window = std::make_unique<QWidget>();
        window->resize(1024, 700);
        window->show();
        // App::main is a coroutine; waitFor turns an event loop until it ends, so timers and
        // signals are still handled meanwhile.
        ASSERT_TRUE(QCoro::waitFor(App::main({}, window.get())));
        screen = window->findChild<MainScreen *>(QStringLiteral("MainScreen"));
        ASSERT_NE(screen, nullptr);
    }

    // The window is destroyed before the services are reset, so its widgets can still reach them
    // while being torn down. The screen pointer is cleared because the window owned what it
    // pointed to.
    void stop()
    {
        window.reset();
        screen = nullptr;
        sl.reset();
        PlatformServices::instance().setDocumentsDirectory(nullptr);
    }

    // Returns an empty string when the screen, its content or the label is missing, so a
    // comparison fails with a readable message instead of dereferencing null.
    QString shown(const QString &objectName) const
    {
        // The screen shown now: one it replaced may still wait for its deletion.
        QWidget *content = screen ? screen->content() : nullptr;
        auto *label = content ? content->findChild<QLabel *>(objectName) : nullptr;
        return label ? label->text() : QString();
    }

    // Call this only after start() has succeeded and the expected view is up: the screen is used
    // unchecked, and an unknown name gives null.
    QPushButton *button(const QString &objectName) const { return screen->content()->findChild<QPushButton *>(objectName); }

    std::unique_ptr<QWidget> window;
    MainScreen *screen = nullptr;
};

} // namespace

TEST_F(DatabaseAtStart, AnUnusableFileIsToldWithItsReasonAndLeftAsItWas)
{
    for (const StartCase &startCase : startCases()) {
        SCOPED_TRACE(startCase.name);
        QTemporaryDir root;
        const QDir documents(documentsIn(QDir(root.path())));
        const QString watched = startCase.prepare(documents);
        // Bytes and mode are recorded before the lock and the start, so they describe the file
        // exactly as the case prepared it.
        const QByteArray bytesBefore = checksum(watched);
        const int modeBefore = modeOf(watched);
        // An unreadable file hashes to an empty array, so without this check two failed reads
        // would compare as equal below.
        ASSERT_FALSE(bytesBefore.isEmpty());
        DatabaseLockHolder lock;
        if (startCase.locked) {
            ASSERT_TRUE(lock.lock(watched));
        }
        // The optional lets the enforcement begin after the files are prepared and end, through
        // reset(), before they are checked and given back their permissions.
        std::optional<PermissionChecksEnforced> enforced;
        if (startCase.readOnly) {
            enforced.emplace();
        }

        start(documents.path());
        ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::databaseFailure, timeout);
        EXPECT_EQ(shown(QStringLiteral("databaseFailureReason")), startCase.reason);
        EXPECT_EQ(shown(QStringLiteral("databaseFailureFile")), QStringLiteral("Fichier : ") + documents.filePath(databaseName));
        EXPECT_FALSE(shown(QStringLiteral("databaseFailureDetail")).isEmpty());
        EXPECT_EQ(button(QStringLiteral("retryButton"))->text(), QStringLiteral("Reessayer"));
        EXPECT_EQ(button(QStringLiteral("quitButton"))->text(), QStringLiteral("Quitter"));
        // The program is taken down first, then the enforcement and the lock, so the checks below
        // see what is left once all of them are done with the file.
        stop();
        enforced.reset();
        lock.release();

        EXPECT_EQ(checksum(watched), bytesBefore);
        EXPECT_EQ(modeOf(watched), modeBefore);
        // SQLite keeps its rollback journal under this name; one left behind would mean that a
        // write had been started on the file.
        EXPECT_FALSE(QFile::exists(documents.filePath(databaseName + QStringLiteral("-journal"))));
        restoreWritable(documents);
    }
}

// Goes through the same cases with the built program in its own process, where the folder is found
// through the environment instead of an injected service.
TEST_F(DatabaseAtStart, TheProgramTellsWhyOnItsErrorOutputAndLeavesTheFileAsItWas)
{
    for (const StartCase &startCase : startCases()) {
        SCOPED_TRACE(startCase.name);
        QTemporaryDir home;
        const QDir documents(documentsIn(QDir(home.path())));
        const QString watched = startCase.prepare(documents);
        const QByteArray bytesBefore = checksum(watched);
        DatabaseLockHolder lock;
        if (startCase.locked) {
            ASSERT_TRUE(lock.lock(watched));
        }

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        // Qt reads user-dirs.dirs from the configuration folder to find the documents, so an
        // inherited XDG_CONFIG_HOME could lead the program away from the folder prepared here.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        if (startCase.readOnly && ::geteuid() == 0) {
            // The modifier runs in the child between fork and exec, so only the program loses
            // root's rights and this process can still restore and remove the files.
            program.setChildProcessModifier(&PermissionChecksEnforced::dropFromChild);
        }
        program.start(QStringLiteral(TARVELO_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(timeout));
        QString errorOutput;
        // Output is appended at each poll because the reason may arrive in pieces. A program that
        // ends also stops the wait, so an early exit does not use up the whole timeout.
        ASSERT_EVENTUALLY((errorOutput += QString::fromUtf8(program.readAllStandardError())).contains(startCase.reason)
                              || program.state() == QProcess::NotRunning,
                          timeout);
        errorOutput += QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(errorOutput.contains(startCase.reason)) << errorOutput.toStdString();
        if (startCase.documentsPathIsAFile) {
            EXPECT_TRUE(errorOutput.contains(QStringLiteral("dossier des documents introuvable"))) << errorOutput.toStdString();
        } else {
            EXPECT_TRUE(errorOutput.contains(documents.filePath(databaseName))) << errorOutput.toStdString();
        }
        // Still there, showing the failure until the user chooses.
        EXPECT_EQ(program.state(), QProcess::Running);
        // The program is asked to end and waited for before the checksum, so that a write made
        // while closing would be noticed too.
        program.terminate();
        program.waitForFinished(timeout);
        lock.release();

        EXPECT_EQ(checksum(watched), bytesBefore);
        restoreWritable(documents);
    }
}

TEST_F(DatabaseAtStart, RetryingOnceTheCauseIsGoneGoesOnToTheGate)
{
    QTemporaryDir root;
    const QDir documents(documentsIn(QDir(root.path())));
    // Relies on the random-bytes case staying first: its reason is expected below, and deleting
    // its file is enough to remove the cause.
    const QString file = startCases().first().prepare(documents);
    start(documents.path());
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::databaseFailure, timeout);

    // Still unusable: told again.
    button(QStringLiteral("retryButton"))->click();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::databaseFailure, timeout);
    EXPECT_EQ(shown(QStringLiteral("databaseFailureReason")), QStringLiteral("Base de donnees illisible"));

    // With the unreadable file gone, the next try is free to create a database at the same path,
    // which the last check looks for.
    ASSERT_TRUE(QFile::remove(file));
    button(QStringLiteral("retryButton"))->click();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::setup, timeout);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(DatabaseAtStart, QuitClosesTheWindow)
{
    QTemporaryDir root;
    const QDir documents(documentsIn(QDir(root.path())));
    startCases().first().prepare(documents);
    start(documents.path());
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::databaseFailure, timeout);
    button(QStringLiteral("quitButton"))->click();
    // No event loop turns between the click and this check, so the window has to be hidden by the
    // click itself.
    EXPECT_FALSE(window->isVisible());
}

// Another program writing for a moment is waited for rather than reported at once.
TEST_F(DatabaseAtStart, ALockReleasedWithinFiveSecondsIsWaitedFor)
{
    QTemporaryDir root;
    const QDir documents(documentsIn(QDir(root.path())));
    documents.mkpath(QStringLiteral("."));
    const QString file = documents.filePath(databaseName);
    // A file from before the first start-up: the tables are created once the lock is gone.
    ASSERT_TRUE(writeDatabaseFile(file, "CREATE TABLE other_things (label TEXT);"));
    DatabaseLockHolder lock;
    ASSERT_TRUE(lock.lock(file));
    // The release runs on this thread and needs a turning event loop, so a start-up that blocked
    // the thread while waiting would hold the release back as well.
    QTimer::singleShot(1000, [&lock] { lock.release(); });

    start(documents.path());
    // Either view ends the wait, so a refusal is reported at once with its detail rather than as a
    // timeout.
    ASSERT_EVENTUALLY(screen->view() == MainScreen::View::setup || screen->view() == MainScreen::View::databaseFailure, timeout);
    EXPECT_EQ(screen->view(), MainScreen::View::setup) << shown(QStringLiteral("databaseFailureDetail")).toStdString();
}
