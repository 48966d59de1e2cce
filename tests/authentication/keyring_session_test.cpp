/*
 * Runs the session chain against the system keyring and checks where the access token is, and is
 * not, to be found. KeyringSession starts a development back-end on a local port and rebuilds the
 * fixture's cubit on the real keyring; its tests then create accounts, log in and out, and read
 * the token back directly. The last test needs a keyring that does not answer, so it starts this
 * same program again as a child with a changed environment and judges the child's output and
 * files.
 */
#include "auth_fixture.h"

#include "core/network/api_client.h"
#include "core/platform/keychain_secure_store.h"
#include "core/platform/secure_store_exception.h"
#include "dev_account_store.h"
#include "features/authentication/data/datasources/auth_local_data_source.h"
#include "features/authentication/data/datasources/auth_remote_data_source_impl.h"
#include "features/authentication/data/repositories/auth_repo.h"
#include "dev_backend_server.h"
#include "support/blocking_wait.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>

namespace {

// Searched for as raw bytes in files and in the captured output, so it must be a text that does
// not turn up there for other reasons.
const QString password = QStringLiteral("mot-de-passe-7d41c9");
// Its presence in the environment tells the last test that it is running as the child.
const char *childMarker = "TARVELO_KEYRING_UNAVAILABLE_CHILD";

// The session against the development back-end, with the token in the system keyring of the
// test's private D-Bus session.
class KeyringSession : public AuthFixture {
protected:
    void SetUp() override
    {
        AuthFixture::SetUp();
        // Skipping returns from SetUp at once, so neither server nor keyring is touched and the
        // test body does not run.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            GTEST_SKIP() << "needs a D-Bus session with a Secret Service (scripts/test.sh starts one)";
        }
        accounts = std::make_unique<DevAccountStore>(dir.filePath(QStringLiteral("backend")));
        server = std::make_unique<DevBackendServer>(*accounts);
        // Port 0 lets the system pick a free port. The number is known only once listening has
        // begun, so build() has to come after this.
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
        // The keyring outlives a single test, so a token left by an earlier one would falsify the
        // checks.
        blockingWait(keyring->remove(QStringLiteral("access_token")));
        build(keyring, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server->port())));
    }

    std::optional<QString> storedToken() { return blockingWait(keyring->read(QStringLiteral("access_token"))); }

    std::shared_ptr<KeychainSecureStore> keyring = std::make_shared<KeychainSecureStore>();
    // Declared before the server, which is constructed from a reference to it, so that the server
    // is destroyed first.
    std::unique_ptr<DevAccountStore> accounts;
    std::unique_ptr<DevBackendServer> server;
};

// Returns a path once for each secret found in it, so a file holding two secrets is listed twice.
// Hidden files are included and symbolic links are not followed.
QStringList filesContaining(const QString &folder, const QList<QByteArray> &secrets)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // Files above 64 MiB (67,108,864 bytes) or that cannot be opened are passed over, so an
        // empty result speaks for the files actually read.
        if (file.size() > 64 * 1024 * 1024 || !file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray content = file.readAll();
        for (const QByteArray &secret : secrets) {
            if (content.contains(secret)) {
                found << file.fileName();
            }
        }
    }
    return found;
}

TEST_F(KeyringSession, TokenLivesOnlyInTheKeyringFromLogInToLogOut)
{
    // Covers only the account creation and only standard output; capture ends before the
    // assertions so that their own messages are not part of it.
    testing::internal::CaptureStdout();
    blockingWait(cubit->createFirstAdmin(QStringLiteral("chef"), password));
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(cubit->is<AuthAuthenticated>());
    EXPECT_EQ(cubit->currentUser()->role, UserRole::admin);

    const std::optional<QString> token = storedToken();
    ASSERT_TRUE(token.has_value());
    // The token must decode from URL-safe base64 to 32 bytes, that is 256 bits.
    ASSERT_EQ(QByteArray::fromBase64(token->toLatin1(), QByteArray::Base64UrlEncoding).size(), 32);

    const QList<QByteArray> secrets{token->toUtf8(), password.toUtf8()};
    EXPECT_EQ(filesContaining(QDir::homePath(), secrets), QStringList());
    EXPECT_EQ(filesContaining(dir.path(), secrets), QStringList());
    for (const QByteArray &secret : secrets) {
        EXPECT_EQ(printed.find(secret.toStdString()), std::string::npos);
    }

    blockingWait(cubit->logout());
    EXPECT_EQ(storedToken(), std::nullopt);
}

TEST_F(KeyringSession, A401AnswerRemovesTheToken)
{
    blockingWait(cubit->createFirstAdmin(QStringLiteral("chef"), password));
    ASSERT_TRUE(storedToken().has_value());
    // Made on top of the open session: the refused password must also discard the token that the
    // account creation stored.
    blockingWait(cubit->login(QStringLiteral("chef"), QStringLiteral("wrong")));
    ASSERT_TRUE(cubit->is<AuthFailureState>());
    EXPECT_EQ(cubit->as<AuthFailureState>()->failure.message(),
              QStringLiteral("Exception: Nom d'utilisateur ou mot de passe incorrect"));
    EXPECT_EQ(storedToken(), std::nullopt);
}

TEST_F(KeyringSession, AnOperatorAddedByCommandLogsInAsOperator)
{
    // Goes straight into the account store the server uses, not through HTTP. The final 1 is the
    // company number expected back from the log-in below.
    ASSERT_EQ(accounts->createAccount(QStringLiteral("awa"), QStringLiteral("pw12"), QStringLiteral("operator"), 1),
              DevAccountStore::CreateOutcome::Created);
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));
    ASSERT_TRUE(cubit->is<AuthAuthenticated>());
    EXPECT_EQ(cubit->currentUser()->role, UserRole::operator_);
    EXPECT_EQ(cubit->currentUser()->companyId, 1);
}

// Run in a child process whose D-Bus address leads nowhere: no credential store answers.
TEST(KeyringUnavailable, LogInFailsWithAClearMessageAndNothingIsWrittenElsewhere)
{
    // The parent's half: it runs only this test in the child, then returns, so the code after this
    // block is executed by the child alone.
    if (qEnvironmentVariableIsEmpty(childMarker)) {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childMarker), QStringLiteral("1"));
        // Points at a socket inside a new temporary folder where no such file exists, so
        // connecting to the bus fails.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.filePath(QStringLiteral("none")));
        // Home, data and configuration all lead into the temporary folder, so whatever the child
        // writes there can be searched afterwards.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.remove(QStringLiteral("DISPLAY"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=KeyringUnavailable.*")});
        ASSERT_TRUE(child.waitForFinished(300000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.constData();
        // An exit code of 0 could also come from a filter that matched nothing; this line shows
        // that one test really ran and passed.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
        EXPECT_EQ(filesContaining(home.path(), {QByteArrayLiteral("token-of-awa")}), QStringList());
        return;
    }
    KeychainSecureStore keyring;
    EXPECT_THROW(blockingWait(keyring.write(QStringLiteral("access_token"), QStringLiteral("x"))), SecureStoreException);

    QTemporaryDir dir;
    ScriptedHttpServer backend;
    ASSERT_TRUE(backend.start());
    // The back-end accepts the log-in, which leaves storing the token as the step that must fail.
    backend.reply(200, R"({"access_token":"token-of-awa","user":{"username":"awa","role":"operator"}})");
    auto store = std::make_shared<KeychainSecureStore>();
    auto database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
    auto client = std::make_shared<ApiClient>(store, backend.url());
    AuthCubit cubit(std::make_shared<AuthRepo>(std::make_shared<AuthLocalDataSource>(database),
                                               std::make_shared<AuthRemoteDataSourceImpl>(client), store));
    blockingWait(cubit.login(QStringLiteral("awa"), QStringLiteral("pw12")));
    ASSERT_TRUE(cubit.is<AuthFailureState>());
    const Failure failure = cubit.as<AuthFailureState>()->failure;
    // The keyring failure has to arrive as an ordinary authentication failure in the cubit, not as
    // an exception out of login().
    EXPECT_EQ(failure.kind(), Failure::Kind::Auth);
    EXPECT_TRUE(failure.message().startsWith(QStringLiteral("Exception: Le trousseau de mots de passe du système ne répond pas")))
        << failure.message().toStdString();
}

} // namespace
