/*
 * Drives the cubit through set-up, log-in, first-admin creation and log-out, and checks the
 * published states, the users table and the stored token. A test scripts the back-end first, calls
 * recordStates() at the point it wants to count from, then blocks on the task. Log-in creates a
 * missing local profile from the answer, but changes only the last log-in of an existing one.
 */
#include "auth_fixture.h"

#include "core/network/api_client.h"
#include "support/blocking_wait.h"
#include "support/not_a_database_file.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <sodium.h>

namespace {

using AuthFlows = AuthFixture;

// Null in any state other than failure. The pointer leads into the cubit's state, so use it before
// the next call that changes that state.
const Failure *failureOf(const AuthCubit &cubit)
{
    const AuthFailureState *state = cubit.as<AuthFailureState>();
    return state ? &state->failure : nullptr;
}

TEST_F(AuthFlows, EmptyUsersTableAsksForSetup)
{
    recordStates();
    blockingWait(cubit->checkAuthStatus());
    EXPECT_EQ(states, (QList<AuthState>{AuthLoading{}, AuthNeedsSetup{}}));
}

TEST_F(AuthFlows, ExistingUserAndStoredTokenStillAskForLogIn)
{
    // No password is checked here, so any hash will do. One row is enough to get past set-up, and
    // the stored token does not open a session.
    UsersCompanion user;
    user.username = QStringLiteral("awa");
    user.passwordHash = QStringLiteral("x");
    blockingWait(database->insertUser(user));
    memoryStore->entries.insert(QStringLiteral("access_token"), QStringLiteral("old"));
    recordStates();
    blockingWait(cubit->checkAuthStatus());
    EXPECT_EQ(states, (QList<AuthState>{AuthLoading{}, AuthUnauthenticated{}}));
}

TEST_F(AuthFlows, UnreadableDatabaseGivesAnInternalFailureWith400)
{
    // Put in place before the test's first query; SetUp builds the database object without calling
    // open().
    ASSERT_TRUE(writeNotADatabaseFile(dir.filePath(QStringLiteral("tarvelo.db"))));
    blockingWait(cubit->checkAuthStatus());
    const Failure *failure = failureOf(*cubit);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->kind(), Failure::Kind::Internal);
    EXPECT_EQ(failure->statusCode(), 400);
    EXPECT_TRUE(failure->message().startsWith(QStringLiteral("Exception: "))) << failure->message().toStdString();
}

// The first two fields are what the back-end sends, the rest what the users row and the session
// must then hold.
struct FirstLogInCase {
    QJsonValue role;
    QJsonValue companyId;
    QString storedRole;
    UserRole sessionRole;
    std::optional<qint64> storedCompany;
};

class FirstLogIn : public AuthFixture, public ::testing::WithParamInterface<FirstLogInCase> {};

TEST_P(FirstLogIn, CreatesTheProfileFromTheBackEndsUser)
{
    answerLogin(QStringLiteral("awa"), GetParam().role, GetParam().companyId);
    recordStates();
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));

    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.first(), AuthState(AuthLoading{}));
    ASSERT_TRUE(cubit->is<AuthAuthenticated>()) << failureOf(*cubit)->message().toStdString();
    const UserEntity &session = cubit->as<AuthAuthenticated>()->user;
    EXPECT_EQ(session.role, GetParam().sessionRole);
    // The session tells the previous log-in, and there is none yet, though the row already has
    // this one's time (checked below).
    EXPECT_EQ(session.lastLogin, std::nullopt);
    EXPECT_EQ(cubit->currentUser(), session);

    const QList<User> rows = users();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().username, QStringLiteral("awa"));
    EXPECT_EQ(rows.first().role, GetParam().storedRole);
    EXPECT_EQ(rows.first().companyId, GetParam().storedCompany);
    EXPECT_TRUE(rows.first().isActive);
    EXPECT_TRUE(rows.first().lastLogin.has_value());
    EXPECT_EQ(memoryStore->entries.value(QStringLiteral("access_token")), QStringLiteral("token-of-awa"));
}

// Role names are matched exactly: "Admin", "manager" and a null role all fall back to operator. A
// company that is null or left out is stored as none, while 3 stays 3.
INSTANTIATE_TEST_SUITE_P(Roles, FirstLogIn, ::testing::Values(
    FirstLogInCase{QStringLiteral("super_admin"), 3, QStringLiteral("super_admin"), UserRole::superAdmin, 3},
    FirstLogInCase{QStringLiteral("admin"), QJsonValue::Null, QStringLiteral("admin"), UserRole::admin, std::nullopt},
    FirstLogInCase{QStringLiteral("manager"), QJsonValue::Undefined, QStringLiteral("operator"), UserRole::operator_, std::nullopt},
    FirstLogInCase{QStringLiteral("Admin"), 1, QStringLiteral("operator"), UserRole::operator_, 1},
    FirstLogInCase{QJsonValue::Null, 1, QStringLiteral("operator"), UserRole::operator_, 1}));

TEST_F(AuthFlows, StoredPasswordHashIsArgon2idOfThePassword)
{
    answerLogin(QStringLiteral("awa"), QStringLiteral("operator"));
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));
    const QByteArray hash = users().first().passwordHash.toLatin1();
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.constData();
    ASSERT_GE(sodium_init(), 0);
    // The hash is salted, so it differs at each run and has to be checked by verifying. 4 is the
    // length of "pw12"; 0 means a match.
    EXPECT_EQ(crypto_pwhash_str_verify(hash.constData(), "pw12", 4), 0);
}

TEST_F(AuthFlows, SecondLogInChangesOnlyLastLogin)
{
    answerLogin(QStringLiteral("awa"), QStringLiteral("admin"));
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));
    User before = users().first();
    // The first log-in is moved two days back so that the second one's time must differ. Minutes
    // and seconds are cut, 14:37:12 becoming 14:00:00, which leaves no fraction to be rounded in
    // storage.
    const QDateTime earlier = QDateTime::currentDateTime().addDays(-2);
    UsersCompanion backdate;
    backdate.id = before.id;
    backdate.lastLogin = std::optional<QDateTime>(QDateTime(earlier.date(), QTime(earlier.time().hour(), 0)));
    blockingWait(database->updateUser(backdate));
    before = users().first();

    answerLogin(QStringLiteral("awa"), QStringLiteral("operator")); // a later role change at the back-end
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));
    ASSERT_TRUE(cubit->is<AuthAuthenticated>());
    // The session shows the log-in before this one, and its role comes from the local row: admin,
    // though the back-end now says operator.
    EXPECT_EQ(cubit->currentUser()->lastLogin, before.lastLogin);
    EXPECT_EQ(cubit->currentUser()->role, UserRole::admin);

    const QList<User> rows = users();
    ASSERT_EQ(rows.size(), 1);
    User after = rows.first();
    EXPECT_NE(after.lastLogin, before.lastLogin);
    // With the one field expected to change made equal, the comparison covers the rest of the row.
    after.lastLogin = before.lastLogin;
    EXPECT_EQ(after, before);
}

// The profile is stored under the back-end's "Awa" but looked up as the typed "awa", and the match
// respects case. The row stays behind although the log-in fails.
TEST_F(AuthFlows, LetterCaseMismatchFailsToFindTheLocalProfile)
{
    answerLogin(QStringLiteral("Awa"), QStringLiteral("operator"));
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));
    const Failure *failure = failureOf(*cubit);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(*failure, AuthFailure(QStringLiteral("Erreur lors de la création du profil local"), 500));
    EXPECT_EQ(users().first().username, QStringLiteral("Awa"));
    EXPECT_FALSE(cubit->currentUser().has_value());
}

struct BadAnswerCase {
    int status;
    QByteArray body;
    QString message;
};

class BadLogInAnswer : public AuthFixture, public ::testing::WithParamInterface<BadAnswerCase> {};

TEST_P(BadLogInAnswer, GivesAnAuthFailureAndNoProfile)
{
    backend.reply(GetParam().status, GetParam().body);
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));
    const Failure *failure = failureOf(*cubit);
    ASSERT_NE(failure, nullptr);
    // The failure's code is 500 whatever the back-end's status was, 401 included.
    EXPECT_EQ(*failure, AuthFailure(GetParam().message, 500));
    EXPECT_TRUE(users().isEmpty());
}

const QString invalidAnswer = QStringLiteral("Exception: Réponse du serveur invalide");
// An answer with a field missing or of the wrong type gives one common message. Text that is not
// JSON and an empty 204 have their own, and the 401 passes on the back-end's message.
INSTANTIATE_TEST_SUITE_P(Answers, BadLogInAnswer, ::testing::Values(
    BadAnswerCase{200, "not json", QStringLiteral("Exception: Erreur lors de la connexion")},
    BadAnswerCase{200, R"({"access_token":5,"user":{"username":"awa"}})", invalidAnswer},
    BadAnswerCase{200, R"({"access_token":"t"})", invalidAnswer},
    BadAnswerCase{200, R"({"access_token":"t","user":{"username":7}})", invalidAnswer},
    BadAnswerCase{200, R"({"access_token":"t","user":{"username":"awa","company_id":"x"}})", invalidAnswer},
    BadAnswerCase{204, "", QStringLiteral("Exception: Échec de la connexion")},
    BadAnswerCase{401, R"({"message":"Mot de passe incorrect"})", QStringLiteral("Exception: Mot de passe incorrect")}));

TEST_F(AuthFlows, LogInSendsTheTokenAsBearerAfterwardsAnd401DropsIt)
{
    answerLogin(QStringLiteral("awa"), QStringLiteral("operator"));
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));
    EXPECT_FALSE(backend.requests().last().headers.contains("authorization"));

    backend.reply(401, R"({"message":"Session expirée"})");
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));
    // The token from the first log-in was sent, then dropped on the 401; the failed log-in puts
    // none in its place.
    EXPECT_EQ(backend.requests().last().headers.value("authorization"), "Bearer token-of-awa");
    EXPECT_FALSE(memoryStore->entries.contains(QStringLiteral("access_token")));
    EXPECT_EQ(*failureOf(*cubit), AuthFailure(QStringLiteral("Exception: Session expirée"), 500));
}

TEST_F(AuthFlows, CreateFirstAdminRegistersStoresAndLogsIn)
{
    answerLogin(QStringLiteral("chef"), QStringLiteral("admin"));
    recordStates();
    blockingWait(cubit->createFirstAdmin(QStringLiteral("chef"), QStringLiteral("secret")));
    EXPECT_EQ(states.first(), AuthState(AuthLoading{}));
    ASSERT_TRUE(cubit->is<AuthAuthenticated>());

    // Registration goes out before the log-in, with company 1; the local row below still has no
    // company.
    const auto &registration = backend.requests().first();
    EXPECT_EQ(registration.path, "/auth/register");
    const QJsonObject body = QJsonDocument::fromJson(registration.body).object();
    EXPECT_EQ(body, (QJsonObject{{QStringLiteral("username"), QStringLiteral("chef")},
                                 {QStringLiteral("password"), QStringLiteral("secret")},
                                 {QStringLiteral("company_id"), 1}}));
    const QList<User> rows = users();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().role, QStringLiteral("admin"));
    EXPECT_EQ(rows.first().companyId, std::nullopt);
    EXPECT_TRUE(rows.first().passwordHash.startsWith(QStringLiteral("$argon2id$")));
}

TEST_F(AuthFlows, CreateFirstAdminRefusedByTheBackEndLeavesTheTableEmpty)
{
    backend.reply(409, "");
    blockingWait(cubit->createFirstAdmin(QStringLiteral("chef"), QStringLiteral("secret")));
    // With an empty body the message is a fixed one. The refusal comes as InternalFailure with
    // 400, unlike log-in's AuthFailure with 500.
    EXPECT_EQ(*failureOf(*cubit), InternalFailure(QStringLiteral("Exception: Erreur lors de l'inscription"), 400));
    EXPECT_TRUE(users().isEmpty());
    // Clearing leads to the log-in state, not back to set-up, even with no user stored.
    cubit->clearError();
    EXPECT_TRUE(cubit->is<AuthUnauthenticated>());
}

TEST_F(AuthFlows, CreateFirstAdminRegisteredButLogInFailedGoesToLogIn)
{
    backend.setScript([](const ScriptedHttpServer::Request &request) {
        return request.path == "/auth/register" ? ScriptedHttpServer::Reply{201, "{}"}
                                                : ScriptedHttpServer::Reply{500, R"({"message":"Panne"})"};
    });
    recordStates();
    blockingWait(cubit->createFirstAdmin(QStringLiteral("chef"), QStringLiteral("secret")));
    // The account exists once registration answers 201, so the failed log-in is not published as a
    // failure: the user is sent to log in, and the local admin row is kept.
    EXPECT_EQ(states, (QList<AuthState>{AuthLoading{}, AuthUnauthenticated{}}));
    ASSERT_EQ(users().size(), 1);
    EXPECT_EQ(users().first().role, QStringLiteral("admin"));
}

TEST_F(AuthFlows, LogOutClearsTheSessionAndTheTokenWithoutLoading)
{
    answerLogin(QStringLiteral("awa"), QStringLiteral("operator"));
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));
    // Recording starts after the log-in, so the list holds log-out's states alone.
    recordStates();
    blockingWait(cubit->logout());
    EXPECT_EQ(states, (QList<AuthState>{AuthUnauthenticated{}}));
    EXPECT_FALSE(cubit->currentUser().has_value());
    EXPECT_FALSE(memoryStore->entries.contains(QStringLiteral("access_token")));
}

TEST_F(AuthFlows, ClearErrorOnlyLeavesTheFailureState)
{
    answerLogin(QStringLiteral("awa"), QStringLiteral("operator"));
    blockingWait(cubit->login(QStringLiteral("awa"), QStringLiteral("pw12")));
    recordStates();
    cubit->clearError();
    EXPECT_TRUE(states.isEmpty());
    EXPECT_TRUE(cubit->is<AuthAuthenticated>());
}

TEST_F(AuthFlows, EqualStatesArePublishedAgain)
{
    // A holder that skipped equal states would give three entries here, not four.
    recordStates();
    blockingWait(cubit->checkAuthStatus());
    blockingWait(cubit->logout());
    blockingWait(cubit->logout());
    // The set-up state, then the same logged-out state twice in a row.
    EXPECT_EQ(states, (QList<AuthState>{AuthLoading{}, AuthNeedsSetup{}, AuthUnauthenticated{}, AuthUnauthenticated{}}));
}

TEST_F(AuthFlows, NothingIsPublishedAfterTheHolderIsClosed)
{
    backend.neverAnswer();
    client->setTimeout(std::chrono::milliseconds(200));
    // The task runs up to its first wait at once, so AuthLoading is published before recording
    // begins; swapping these two lines would record it.
    auto task = cubit->login(QStringLiteral("awa"), QStringLiteral("pw12"));
    recordStates();
    cubit->close();
    // The task is move-only. Waiting for it past close() gives a late failure the chance to show
    // up in states.
    blockingWait(std::move(task));
    EXPECT_TRUE(states.isEmpty());
}

} // namespace
