/*
 * Builds the client display widget inside the test process, hands it JSON text through
 * handleMethodCall, and reads the outcome back from its child labels, which are found by object
 * name. Each test makes its own screen, so no state passes between them. Messages are judged by
 * the digits, the unit and the badge they leave; sizes are judged by resizing the screen and
 * measuring the fonts. The last suite checks that text coming from outside is shown literally.
 */
#include "features/client_display/presentation/client_display_screen.h"
#include "support/plain_text.h"

#include <QJsonObject>
#include <QLabel>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A missing label gives "<absent>" instead of a null dereference, so a renamed label fails the
// comparison with a readable value.
QString labelText(const QWidget &screen, const char *name)
{
    const auto *label = screen.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<absent>");
}

// isVisibleTo tells whether the label would be visible if the screen were, so this works on a
// screen that was never shown. A missing label counts as not shown.
bool labelShown(const QWidget &screen, const char *name)
{
    const auto *label = screen.findChild<QLabel *>(QString::fromLatin1(name));
    return label && label->isVisibleTo(&screen);
}

TEST(ClientDisplayScreenTest, startsWithZeroKilogramsDisconnectedAndTheCompanyName)
{
    ClientDisplayScreen screen(QJsonObject{{QStringLiteral("companyName"), QStringLiteral("Coop Awa")}});
    EXPECT_EQ(labelText(screen, "weightText"), QStringLiteral("000.000"));
    EXPECT_EQ(labelText(screen, "unitText"), QStringLiteral("KG"));
    EXPECT_TRUE(labelText(screen, "connectionBadge").endsWith(QStringLiteral("Deconnecte")));
    EXPECT_EQ(labelText(screen, "companyName"), QStringLiteral("Coop Awa"));
    EXPECT_TRUE(labelShown(screen, "companyName"));
    EXPECT_EQ(labelText(screen, "footerText"), QStringLiteral("Affichage Client"));
}

TEST(ClientDisplayScreenTest, anEmptyCompanyNameShowsNoNameLine)
{
    ClientDisplayScreen screen(QJsonObject{{QStringLiteral("companyName"), QString()}});
    EXPECT_FALSE(labelShown(screen, "companyName"));
}

// The message is what the screen is sent; the other members are the label texts and the state
// expected afterwards.
struct UpdateCase {
    const char *message;
    const char *weight;
    const char *unit;
    bool connected;
};

class ClientDisplayUpdateTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(ClientDisplayUpdateTest, showsTheMessageInOneUpdate)
{
    ClientDisplayScreen screen(QJsonObject{});
    const UpdateCase &update = GetParam();
    // An empty and a null QString compare equal, so this asks for an empty answer of either sort.
    EXPECT_EQ(screen.handleMethodCall(QStringLiteral("updateWeight"), QString::fromUtf8(update.message)), QString());
    EXPECT_EQ(labelText(screen, "weightText"), QString::fromUtf8(update.weight));
    EXPECT_EQ(labelText(screen, "unitText"), QString::fromUtf8(update.unit));
    EXPECT_EQ(screen.isConnected(), update.connected);
    // The leading space and capital C matter: the comparison is case-sensitive, so "Deconnecte"
    // cannot pass for " Connecte".
    EXPECT_TRUE(labelText(screen, "connectionBadge").endsWith(update.connected ? QStringLiteral(" Connecte") : QStringLiteral("Deconnecte")));
}

INSTANTIATE_TEST_SUITE_P(Messages, ClientDisplayUpdateTest, ::testing::Values(
    UpdateCase{R"({"weight":"12.500","unit":"kg","connected":true,"raw":"ST,GS,+0012.50kg\r\n"})", "012.500", "KG", true},
    UpdateCase{R"({"weight":"1234.5","unit":"g","connected":true})", "1234.500", "G", true},
    UpdateCase{R"({"weight":"---","unit":"kg","connected":false})", "000.000", "KG", false},
    UpdateCase{R"({"weight":"ERR overload","unit":"kg","connected":true})", "000.000", "KG", true},
    UpdateCase{R"({"weight":"-0.2","unit":"kg","connected":true})", "-00.200", "KG", true},
    UpdateCase{R"({})", "000.000", "KG", false},
    UpdateCase{R"({"weight":"0","unit":"lb","connected":"yes"})", "000.000", "LB", false}));

TEST(ClientDisplayScreenTest, otherCallsAndMalformedMessagesChangeNothingAndAreAnswered)
{
    ClientDisplayScreen screen(QJsonObject{});
    // Starts from values that differ from the initial ones, so a reset would be noticed as well as
    // a wrong update.
    screen.handleMethodCall(QStringLiteral("updateWeight"), QStringLiteral(R"({"weight":"5","unit":"kg","connected":true})"));
    // In turn: text that is not JSON, valid JSON that is not an object, and a usable weight sent
    // under an unknown method name. All go to the same screen, so each must leave 005.000 in place
    // for the next.
    for (const auto &[method, argument] : {std::pair{"updateWeight", "{not json"}, std::pair{"updateWeight", "[1,2]"},
                                           std::pair{"somethingElse", R"({"weight":"9"})"}}) {
        EXPECT_EQ(screen.handleMethodCall(QString::fromLatin1(method), QString::fromLatin1(argument)), QString());
        EXPECT_EQ(labelText(screen, "weightText"), QStringLiteral("005.000"));
        EXPECT_TRUE(screen.isConnected());
    }
}

struct SizeCase {
    int width;
    int fontSize;
};

class ClientDisplaySizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ClientDisplaySizeTest, digitsAreAFifthOfTheWidthWithinBoundsAndTheUnitAThirdOfThat)
{
    ClientDisplayScreen screen(QJsonObject{});
    // A hidden widget gets its resize event only when shown, so the screen is shown before it is
    // resized.
    screen.show();
    // The height is ample, so the width alone decides the size of the digits.
    screen.resize(GetParam().width, 2000);
    EXPECT_EQ(ClientDisplayScreen::weightFontSizeFor(GetParam().width), GetParam().fontSize);
    EXPECT_EQ(screen.weightFontSize(), GetParam().fontSize);
    // The factor is 0.3 and the result is truncated to whole pixels: digits of 160 give a unit of
    // 48.
    EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("unitText"))->font().pixelSize(), int(GetParam().fontSize * 0.3));
}

// 800 / 5 is 160 and 1000 / 5 is 200, while 2400 / 5 would be 480 and is held at the upper bound
// of 300.
INSTANTIATE_TEST_SUITE_P(Widths, ClientDisplaySizeTest, ::testing::Values(SizeCase{800, 160}, SizeCase{1000, 200},
                                                                           SizeCase{2400, 300}));

TEST(ClientDisplayScreenTest, aNarrowOrLowWindowShrinksTheDigitsToFit)
{
    ClientDisplayScreen screen(QJsonObject{});
    // This reading takes ten characters, 123456.500, instead of the usual seven, so it needs more
    // room.
    screen.handleMethodCall(QStringLiteral("updateWeight"), QStringLiteral(R"({"weight":"123456.5","unit":"kg","connected":true})"));
    screen.show();
    screen.resize(200, 2000);
    const QLabel *digits = screen.findChild<QLabel *>(QStringLiteral("weightText"));
    // Fitting the text wins over the lower bound: the size in use may fall below
    // minWeightFontSize.
    EXPECT_LT(screen.weightFontSize(), ClientDisplayScreen::minWeightFontSize);
    EXPECT_LE(QFontMetrics(digits->font()).horizontalAdvance(digits->text()), 200);

    // The width rule alone would give 200 here, so a smaller size shows that the fitting step was
    // applied.
    screen.resize(1000, 300);
    EXPECT_LT(screen.weightFontSize(), 200);
}

// The badge is restyled and the digits refitted only when what they show changes: a run of
// readings must still leave both true after every kind of change.
TEST(ClientDisplayScreenTest, aRunOfReadingsKeepsTheBadgeAndTheFitOfTheDigitsTrue)
{
    ClientDisplayScreen screen(QJsonObject{});
    screen.show();
    screen.resize(300, 2000);
    const auto *badge = screen.findChild<QLabel *>(QStringLiteral("connectionBadge"));
    const auto *digits = screen.findChild<QLabel *>(QStringLiteral("weightText"));
    const auto update = [&](const char *message) {
        screen.handleMethodCall(QStringLiteral("updateWeight"), QString::fromLatin1(message));
    };

    update(R"({"weight":"5","unit":"kg","connected":true})");
    ASSERT_TRUE(badge->text().endsWith(QStringLiteral(" Connecte")));
    const QString connectedStyle = badge->styleSheet();
    // Kept as the reference for later: 000.000 and 007.000 are also seven characters long, so the
    // size must return to exactly this value.
    const int sevenCharacterSize = screen.weightFontSize();

    update(R"({"weight":"123456.5","unit":"kg","connected":true})");
    EXPECT_LT(screen.weightFontSize(), sevenCharacterSize);
    EXPECT_LE(QFontMetrics(digits->font()).horizontalAdvance(digits->text()), 300);

    // Changes the connection and the text length in one message, so the badge must be restyled and
    // the digits must grow back together.
    update(R"({"weight":"---","unit":"kg","connected":false})");
    EXPECT_TRUE(badge->text().endsWith(QStringLiteral("Deconnecte")));
    EXPECT_NE(badge->styleSheet(), connectedStyle);
    EXPECT_EQ(screen.weightFontSize(), sevenCharacterSize);

    // Only the connection changes back here; the text length stays the same, so the size must not
    // move.
    update(R"({"weight":"7","unit":"kg","connected":true})");
    EXPECT_TRUE(badge->text().endsWith(QStringLiteral(" Connecte")));
    EXPECT_EQ(badge->styleSheet(), connectedStyle);
    EXPECT_EQ(screen.weightFontSize(), sevenCharacterSize);
}

TEST(ClientDisplayScreenTest, glowsRedOnAGradient)
{
    ClientDisplayScreen screen(QJsonObject{});
    screen.resize(800, 600);
    // grab renders the widget without it being shown. The two samples lie on the middle column, 5
    // pixels from the top and from the bottom, and the top one must be lighter.
    const QImage image = screen.grab().toImage();
    EXPECT_GT(image.pixelColor(400, 5).lightness(), image.pixelColor(400, 595).lightness());
    const QLabel *digits = screen.findChild<QLabel *>(QStringLiteral("weightText"));
    EXPECT_NE(digits->graphicsEffect(), nullptr);
    EXPECT_TRUE(digits->styleSheet().contains(QStringLiteral("#ff1f1f")));
}

} // namespace

// What reaches the producer's screen from outside: the company name from the start arguments
// and the unit from each message. Both are shown as written.
struct OutsideTextCase {
    const char *label;
    QJsonObject arguments;
    QString message; // empty: no message
    QString written;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the type
// it prints.
void PrintTo(const OutsideTextCase &textCase, std::ostream *out)
{
    *out << textCase.label << " holding " << textCase.written.toStdString();
}

class ClientDisplayOutsideText : public ::testing::TestWithParam<OutsideTextCase> {};

TEST_P(ClientDisplayOutsideText, IsShownAsPlainText)
{
    ClientDisplayScreen screen(GetParam().arguments);
    if (!GetParam().message.isEmpty()) {
        screen.handleMethodCall(QStringLiteral("updateWeight"), GetParam().message);
    }
    EXPECT_TRUE(showsAsWritten(screen.findChild<QLabel *>(QString::fromLatin1(GetParam().label)), GetParam().written));
}

// The unit is expected as <B>KG</B> because the screen puts the whole unit in capitals, tags
// included; the company name keeps its case.
INSTANTIATE_TEST_SUITE_P(Texts, ClientDisplayOutsideText, ::testing::Values(
    OutsideTextCase{"companyName", QJsonObject{{QStringLiteral("companyName"), markupFromOutside}}, QString(), markupFromOutside},
    OutsideTextCase{"companyName", QJsonObject{{QStringLiteral("companyName"), QStringLiteral("<i>Coop</i>")}}, QString(), QStringLiteral("<i>Coop</i>")},
    OutsideTextCase{"unitText", QJsonObject{}, QStringLiteral(R"({"weight":"1","unit":"<b>kg</b>","connected":true})"), QStringLiteral("<B>KG</B>")}));
