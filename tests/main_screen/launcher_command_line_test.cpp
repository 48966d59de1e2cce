/*
 * Runs the built program as a child process with different command lines and checks how it ends
 * and what it prints. The first two tests take their arguments and expected text from tables and
 * go through one helper, which waits for the program to end and returns its status and both
 * outputs. The last test starts the program itself, because there it is expected to keep running.
 * Every run gets a new temporary folder as its home and runtime directory.
 */
#include "support/eventually.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The real program's own options, on a machine without a display: Qt's X11 platform is asked for
// and no display is named, so building an application object would abort.
namespace {

constexpr int launcherTimeoutMs = 60000;

// The defaults describe a failure, a crash with status -1, so a result that was not filled in
// cannot pass for a good run.
struct ProgramRun {
    bool ended = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int status = -1;
    QString out;
    QString err;
};

ProgramRun runWithoutDisplay(const QStringList &arguments)
{
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());
    // The program's instance socket is created in the runtime directory, so a private one keeps a
    // copy already running on the machine out of the test.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARVELO_PROGRAM), arguments);
    ProgramRun run;
    run.ended = program.waitForFinished(launcherTimeoutMs);
    // A program still running at the timeout, for instance because it opened a window, is killed
    // and waited for so that no child is left behind. The field stays false, which lets the caller
    // report it.
    if (!run.ended) {
        program.kill();
        program.waitForFinished(launcherTimeoutMs);
    }
    run.exitStatus = program.exitStatus();
    // The exit code means something only after a normal exit, which is why the tests assert the
    // exit status before comparing it.
    run.status = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// Only the first line of the usage text, so it is compared with startsWith and the lines after it
// can change freely.
const QString usageStart = QStringLiteral("Usage: tarvelo [--backend-url URL]\n");

} // namespace

TEST(LauncherCommandLine, HelpAndVersionPrintAndEndWithoutADisplay)
{
    struct Case {
        QStringList arguments;
        QString output;
    };
    const QList<Case> cases{
        {{QStringLiteral("--help")}, usageStart},
        {{QStringLiteral("-h")}, usageStart},
        // Help is given even beside a wrong option or the version.
        {{QStringLiteral("--frobnicate"), QStringLiteral("--help")}, usageStart},
        {{QStringLiteral("--version"), QStringLiteral("--help")}, usageStart},
        {{QStringLiteral("--version")}, QStringLiteral("tarvelo " TARVELO_VERSION "\n")},
        {{QStringLiteral("--backend-url"), QStringLiteral("http://127.0.0.1:9"), QStringLiteral("--version")},
         QStringLiteral("tarvelo " TARVELO_VERSION "\n")},
    };
    for (const Case &asked : cases) {
        SCOPED_TRACE(asked.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = runWithoutDisplay(asked.arguments);
        ASSERT_TRUE(run.ended);
        ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(asked.output)) << run.out.toStdString();
        // Nothing at all may appear here, so even a warning printed on the way to the help or
        // version text fails the case.
        EXPECT_EQ(run.err, QString());
    }
    // The table compares only the first line of the help, so this extra run searches the whole
    // text for the commands it must mention.
    const ProgramRun help = runWithoutDisplay({QStringLiteral("--help")});
    for (const QString &command : {QStringLiteral("tarvelo export"), QStringLiteral("tarvelo verify"), QStringLiteral("tarvelo backup"),
                                  QStringLiteral("--version")}) {
        EXPECT_TRUE(help.out.contains(command)) << command.toStdString();
    }
}

TEST(LauncherCommandLine, AWrongOptionPrintsTheUsageOnTheErrorOutputAndEndsWithStatus2)
{
    struct Case {
        QStringList arguments;
        QString error;
    };
    // A wrong option wins over --version here, whereas in the test above --help wins over a wrong
    // option.
    const QList<Case> cases{
        {{QStringLiteral("--frobnicate")}, QStringLiteral("Option inconnue: \"--frobnicate\"")},
        {{QStringLiteral("-x")}, QStringLiteral("Option inconnue: \"-x\"")},
        {{QStringLiteral("--version"), QStringLiteral("--verbose")}, QStringLiteral("Option inconnue: \"--verbose\"")},
        // A command's name mistyped is not taken for a start of the window.
        {{QStringLiteral("exprot"), QStringLiteral("--format"), QStringLiteral("pdf")}, QStringLiteral("Argument inattendu: \"exprot\"")},
        {{QStringLiteral("--backend-url"), QStringLiteral("ftp://example.org")}, QStringLiteral("Adresse du serveur invalide: ftp://example.org")},
        {{QStringLiteral("--backend-url")}, QStringLiteral("Valeur manquante apres --backend-url")},
        {{QStringLiteral("--window-server")}, QStringLiteral("Adresse de la fenetre principale manquante apres --window-server")},
    };
    for (const Case &wrong : cases) {
        SCOPED_TRACE(wrong.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = runWithoutDisplay(wrong.arguments);
        ASSERT_TRUE(run.ended);
        ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
        EXPECT_EQ(run.status, 2);
        // The message comes first and the usage right after it: for -x the output starts with
        // Option inconnue: "-x", a line break, then the Usage line.
        EXPECT_TRUE(run.err.startsWith(wrong.error + QLatin1Char('\n') + usageStart)) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
}

// Qt's own options still reach the application object: with the offscreen platform asked for on
// the command line the window starts without a display (and is ended once it runs).
TEST(LauncherCommandLine, QtsOwnOptionsAreLetThrough)
{
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    // An inherited platform would let the program start even if it ignored its arguments, so the
    // command line is left as the one place that names offscreen.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARVELO_PROGRAM), {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--style=fusion"),
                                                      QStringLiteral("--backend-url=http://127.0.0.1:9")});
    ASSERT_TRUE(program.waitForStarted(launcherTimeoutMs));
    // Running: it listens for later launches once its application object exists.
    ASSERT_EVENTUALLY(QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("tarvelo-instance.socket")))
                          || program.state() == QProcess::NotRunning,
                      launcherTimeoutMs);
    // The wait above also ends when the program stops, so this check tells the two outcomes apart
    // and shows the error output if it did.
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    program.terminate();
    program.waitForFinished(launcherTimeoutMs);
}
