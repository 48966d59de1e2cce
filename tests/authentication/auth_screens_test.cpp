/*
 * Drives the login and setup screens with simulated keys and clicks, then checks the field errors,
 * the request bodies that reached the scripted back-end, the cubit state and the notice. A
 * submitting test scripts the reply first, opens a screen over the fixture's shared cubit, types,
 * submits, and waits for the state or notice, because the answer arrives asynchronously. Refused
 * input is checked the other way round: messages appear and the list of requests stays empty. Two
 * parameterized suites reuse the same helpers, one for the setup rules and one for markup in
 * back-end text.
 */
#include "auth_fixture.h"

#include "core/common/app_form_field.h"
#include "core/common/app_notice.h"
#include "core/network/api_client.h"
#include "features/authentication/presentation/screens/login_screen.h"
#include "features/authentication/presentation/screens/setup_screen.h"
#include "features/authentication/presentation/widgets/auth_submit_button.h"
#include "shell/user_info_section.h"
#include "support/eventually.h"
#include "support/plain_text.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <ostream>

namespace {

// The screens drive the real session chain; what reaches the back-end is what the screen sent.
class AuthScreens : public AuthFixture {
protected:
    // The window becomes the Qt parent of the screen and deletes it, so callers keep a plain
    // pointer. Screen and window are both shown because a child reports isVisible() only when its
    // ancestors are visible too, which the busy indicator check relies on.
    template<typename Screen>
    Screen *open()
    {
        auto *screen = new Screen(cubit, &window);
        screen->resize(900, 800);
        window.resize(900, 800);
        screen->show();
        window.show();
        return screen;
    }

    // Searches the whole widget tree below the screen by object name. EXPECT is used since ASSERT
    // cannot return from a function with a result; after a failed lookup the name is in the report
    // and the caller receives null.
    AppFormField *field(QWidget *screen, const char *name)
    {
        auto *found = screen->findChild<AppFormField *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Sends key events to the inner line edit, so the text is inserted at the cursor and does not
    // replace what the field already holds.
    void type(QWidget *screen, const char *name, const QString &text)
    {
        QTest::keyClicks(field(screen, name)->lineEdit(), text);
    }

    // An empty string stands for no message; comparing with QString() works because Qt treats null
    // and empty strings as equal.
    QString error(QWidget *screen, const char *name) { return field(screen, name)->errorText(); }

    void press(QWidget *screen) { QTest::mouseClick(screen->findChild<AuthSubmitButton *>(), Qt::LeftButton); }

    // Needs at least one recorded request, so callers wait for the authenticated state first. A
    // body that is not a JSON object yields an empty object, and the value checks then fail.
    QJsonObject lastBody() { return QJsonDocument::fromJson(backend.requests().last().body).object(); }

    // Declared in the derived class, so it is destroyed, together with the screens it owns, before
    // the fixture members such as the cubit they were given.
    QWidget window;
};

TEST_F(AuthScreens, LogInChecksBothFieldsAndSendsNothingWhenOneIsEmpty)
{
    auto *screen = open<LoginScreen>();
    press(screen);
    EXPECT_EQ(error(screen, "usernameField"), QStringLiteral("Veuillez entrer votre nom d'utilisateur"));
    EXPECT_EQ(error(screen, "passwordField"), QStringLiteral("Veuillez entrer votre mot de passe"));

    // Three spaces must count as no name, while a single character is enough to clear the password
    // message left by the first press.
    type(screen, "usernameField", QStringLiteral("   "));
    type(screen, "passwordField", QStringLiteral("x"));
    press(screen);
    EXPECT_EQ(error(screen, "usernameField"), QStringLiteral("Veuillez entrer votre nom d'utilisateur"));
    EXPECT_EQ(error(screen, "passwordField"), QString());
    // Checked after both presses, so it covers the fully empty form as well as the half-filled
    // one.
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_TRUE(cubit->is<AuthInitial>());
}

TEST_F(AuthScreens, LogInTrimsTheNameAndSendsThePasswordAsTyped)
{
    // The reply has to be in place before Return is pressed, since submitting sends the request.
    answerLogin(QStringLiteral("awa"), QStringLiteral("operator"));
    auto *screen = open<LoginScreen>();
    type(screen, "usernameField", QStringLiteral("  awa "));
    // A password made only of spaces passes the empty check and must arrive as three spaces;
    // trimming it like the name would turn it into an empty one.
    type(screen, "passwordField", QStringLiteral("   "));
    QTest::keyClick(field(screen, "passwordField")->lineEdit(), Qt::Key_Return);
    ASSERT_EVENTUALLY(cubit->is<AuthAuthenticated>(), 60000);
    EXPECT_EQ(lastBody().value(QStringLiteral("username")).toString(), QStringLiteral("awa"));
    EXPECT_EQ(lastBody().value(QStringLiteral("password")).toString(), QStringLiteral("   "));
}

TEST_F(AuthScreens, EyeTogglesOnlyItsOwnField)
{
    auto *screen = open<SetupScreen>();
    AppFormField *password = field(screen, "passwordField");
    AppFormField *confirmation = field(screen, "confirmationField");
    EXPECT_TRUE(password->isMasked());
    EXPECT_TRUE(confirmation->isMasked());
    // The action is looked up below the password field, since both fields are checked for masking
    // and only this one may change. The second trigger further down must restore the mask.
    password->findChild<QAction *>(QStringLiteral("maskToggle"))->trigger();
    EXPECT_FALSE(password->isMasked());
    EXPECT_EQ(password->lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(confirmation->isMasked());
    password->findChild<QAction *>(QStringLiteral("maskToggle"))->trigger();
    EXPECT_TRUE(password->isMasked());
}

// One set of typed values with the message expected under each field. An empty expected message
// means that the field must show none.
struct SetupCase {
    QString username;
    QString password;
    QString confirmation;
    QString usernameError;
    QString passwordError;
    QString confirmationError;
};

class SetupRules : public AuthScreens, public ::testing::WithParamInterface<SetupCase> {};

// All three fields are compared in each case, so a message under the wrong field fails as well as
// a missing one.
TEST_P(SetupRules, ShowEachMessageUnderItsFieldAndSendNothing)
{
    auto *screen = open<SetupScreen>();
    type(screen, "usernameField", GetParam().username);
    type(screen, "passwordField", GetParam().password);
    type(screen, "confirmationField", GetParam().confirmation);
    press(screen);
    EXPECT_EQ(error(screen, "usernameField"), GetParam().usernameError);
    EXPECT_EQ(error(screen, "passwordField"), GetParam().passwordError);
    EXPECT_EQ(error(screen, "confirmationField"), GetParam().confirmationError);
    EXPECT_TRUE(backend.requests().isEmpty());
}

const QString shortName = QStringLiteral("Le nom d'utilisateur doit contenir au moins 3 caractères");
// The empty form shows three messages at once. "  ab  " trims to 2 characters, below 3, and gets
// the same message as "ab". "abc" matches its confirmation but has 3 characters, below 4, so only
// the password is marked. "abcd" and "abce" are long enough but differ, which marks the
// confirmation alone.
INSTANTIATE_TEST_SUITE_P(Rules, SetupRules, ::testing::Values(
    SetupCase{QString(), QString(), QString(), QStringLiteral("Veuillez entrer un nom d'utilisateur"),
              QStringLiteral("Veuillez entrer un mot de passe"), QStringLiteral("Veuillez confirmer le mot de passe")},
    SetupCase{QStringLiteral("ab"), QStringLiteral("abcd"), QStringLiteral("abcd"), shortName, QString(), QString()},
    SetupCase{QStringLiteral("  ab  "), QStringLiteral("abcd"), QStringLiteral("abcd"), shortName, QString(), QString()},
    SetupCase{QStringLiteral("chef"), QStringLiteral("abc"), QStringLiteral("abc"), QString(),
              QStringLiteral("Le mot de passe doit contenir au moins 4 caractères"), QString()},
    SetupCase{QStringLiteral("chef"), QStringLiteral("abcd"), QStringLiteral("abce"), QString(), QString(),
              QStringLiteral("Les mots de passe ne correspondent pas")}));

TEST_F(AuthScreens, SetupSendsTrimmedNameAndPasswordAsTyped)
{
    answerLogin(QStringLiteral("chef"), QStringLiteral("admin"));
    auto *screen = open<SetupScreen>();
    type(screen, "usernameField", QStringLiteral(" chef "));
    // With its spaces this password has exactly 4 characters, the minimum. Trimmed it would have 2
    // and be refused, so reaching the authenticated state already shows that the rule counts the
    // text as typed.
    type(screen, "passwordField", QStringLiteral(" ab "));
    type(screen, "confirmationField", QStringLiteral(" ab "));
    QTest::keyClick(field(screen, "confirmationField")->lineEdit(), Qt::Key_Return);
    ASSERT_EVENTUALLY(cubit->is<AuthAuthenticated>(), 60000);
    // Reads the first request and not lastBody(), so a request sent after the registration cannot
    // disturb the check.
    const QJsonObject registration = QJsonDocument::fromJson(backend.requests().first().body).object();
    EXPECT_EQ(registration.value(QStringLiteral("username")).toString(), QStringLiteral("chef"));
    EXPECT_EQ(registration.value(QStringLiteral("password")).toString(), QStringLiteral(" ab "));
}

TEST_F(AuthScreens, BusyButtonWhileLoadingThenRedNoticeAndClearedError)
{
    // The back-end never answers, so this 1.5 second limit is what ends the request. The 60 second
    // waits below leave ample room for it.
    client->setTimeout(std::chrono::milliseconds(1500));
    backend.neverAnswer();
    auto *screen = open<LoginScreen>();
    auto *button = screen->findChild<AuthSubmitButton *>();
    type(screen, "usernameField", QStringLiteral("awa"));
    type(screen, "passwordField", QStringLiteral("pw12"));
    // Recording starts before the press so that the loading state is among the three counted
    // below.
    recordStates();
    press(screen);

    // These checks follow the click directly, with no wait between, so the button must already be
    // busy while the request is pending.
    EXPECT_TRUE(cubit->is<AuthLoading>());
    EXPECT_TRUE(button->isBusy());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_TRUE(button->findChild<QWidget *>(QStringLiteral("busyIndicator"))->isVisible());

    ASSERT_EVENTUALLY(AppNotice::current(&window) != nullptr, 60000);
    AppNotice *notice = AppNotice::current(&window);
    EXPECT_EQ(notice->text(), QStringLiteral("Exception: Le serveur ne répond plus"));
    EXPECT_EQ(notice->kind(), AppNotice::Kind::Error);
    // The failure is a passing state: the notice stays readable while the cubit moves on to
    // unauthenticated, hence a second wait.
    ASSERT_EVENTUALLY(cubit->is<AuthUnauthenticated>(), 60000);
    // The exact count guards the indexing that follows: with 3 states, size() - 2 is index 1, the
    // failure, and last() is index 2.
    ASSERT_EQ(states.size(), 3);
    EXPECT_TRUE(std::holds_alternative<AuthFailureState>(states[states.size() - 2]));
    EXPECT_EQ(states.last(), AuthState(AuthUnauthenticated{}));
    EXPECT_FALSE(button->isBusy());
    EXPECT_EQ(button->text(), QStringLiteral("Se connecter"));
}

TEST_F(AuthScreens, SetupFailureShowsTheMessageOfTheBackEnd)
{
    // The message field of the 409 body is expected in the notice, behind the prefix "Exception:
    // ".
    backend.reply(409, R"({"message":"Ce nom d'utilisateur existe déjà"})");
    auto *screen = open<SetupScreen>();
    type(screen, "usernameField", QStringLiteral("chef"));
    type(screen, "passwordField", QStringLiteral("abcd"));
    type(screen, "confirmationField", QStringLiteral("abcd"));
    press(screen);
    ASSERT_EVENTUALLY(AppNotice::current(&window) != nullptr, 60000);
    EXPECT_EQ(AppNotice::current(&window)->text(), QStringLiteral("Exception: Ce nom d'utilisateur existe déjà"));
    ASSERT_EVENTUALLY(cubit->is<AuthUnauthenticated>(), 60000);
}

TEST_F(AuthScreens, FramesCarryTheirTexts)
{
    auto *login = open<LoginScreen>();
    // Collects the text of labels at any depth below the given screen. Searching from the screen
    // and not from the window keeps the two screens apart, since both end up in the same window.
    auto texts = [](QWidget *screen) {
        QStringList all;
        for (auto *label : screen->findChildren<QLabel *>()) {
            all << label->text();
        }
        return all;
    };
    EXPECT_TRUE(texts(login).contains(QStringLiteral("TARVELO")));
    EXPECT_TRUE(texts(login).contains(QStringLiteral("Système de gestion des pesées")));
    EXPECT_TRUE(texts(login).contains(QStringLiteral("Version 0.1.0")));
    auto *setup = open<SetupScreen>();
    EXPECT_TRUE(texts(setup).contains(QStringLiteral("Configuration initiale")));
    EXPECT_TRUE(texts(setup).contains(QStringLiteral("Bienvenue ! Veuillez créer votre compte administrateur pour commencer.")));
    EXPECT_TRUE(texts(setup).contains(QStringLiteral(
        "Ce compte sera le compte administrateur principal. Vous pourrez ensuite créer d'autres utilisateurs.")));
    EXPECT_EQ(setup->submitButton()->text(), QStringLiteral("Créer le compte"));
}

// What the back-end says reaches two places: its error message in the red notice, and the user
// name in the user box once logged in. Markup in either is shown as written.
struct BackEndTextCase {
    const char *name;
    // 200 sends the markup through the user name and the user box; another status sends it through
    // the error message and the notice.
    int status;
    QString username;
    // The full text expected on screen, including the "Exception: " prefix for the notice cases.
    QString written;
};

// GoogleTest finds this overload through the namespace of the type, so it must stay beside
// BackEndTextCase. Reports then show the case name in place of the raw bytes of the struct.
void PrintTo(const BackEndTextCase &textCase, std::ostream *out)
{
    *out << textCase.name;
}

class BackEndText : public AuthScreens, public ::testing::WithParamInterface<BackEndTextCase> {};

TEST_P(BackEndText, IsShownAsPlainText)
{
    if (GetParam().status == 200) {
        answerLogin(GetParam().username, QStringLiteral("admin"));
    } else {
        backend.reply(GetParam().status, QJsonDocument(QJsonObject{{QStringLiteral("message"), markupFromOutside}}).toJson());
    }
    // Built before the log-in, so it has to pick up the user name from the cubit's later change of
    // state.
    auto *userBox = new UserInfoSection(cubit, &window);
    auto *screen = open<LoginScreen>();
    // The local profile is found by the name typed, so the name typed is the back-end's.
    field(screen, "usernameField")->setText(GetParam().status == 200 ? GetParam().username : QStringLiteral("awa"));
    type(screen, "passwordField", QStringLiteral("pw12"));
    press(screen);
    // The two outcomes need different waits: a success is visible in the cubit state, a refusal in
    // the notice.
    if (GetParam().status == 200) {
        ASSERT_EVENTUALLY(cubit->is<AuthAuthenticated>(), 60000);
        EXPECT_TRUE(showsAsWritten(userBox->findChild<QLabel *>(QStringLiteral("userName")), GetParam().written));
    } else {
        ASSERT_EVENTUALLY(AppNotice::current(&window) != nullptr, 60000);
        EXPECT_TRUE(showsAsWritten(AppNotice::current(&window), GetParam().written));
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, BackEndText, ::testing::Values(
    BackEndTextCase{"401 message in the notice", 401, QString(), QStringLiteral("Exception: ") + markupFromOutside},
    BackEndTextCase{"500 message in the notice", 500, QString(), QStringLiteral("Exception: ") + markupFromOutside},
    BackEndTextCase{"user name in the user box", 200, markupFromOutside, markupFromOutside}));

} // namespace
