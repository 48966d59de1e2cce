/*
 * Drives the shared fields, buttons, icon font, spinner and theme through their public calls, with
 * QTest sending real key strokes and clicks. Each test builds its own control on the stack and
 * shows it where input or visibility matters. The phone rules are checked twice: as a table
 * against the static validatePhone, then through a live field that must show the same messages.
 */
#include "core/common/app_cancel_button.h"
#include "core/common/app_icon.h"
#include "core/common/app_phone_input.h"
#include "core/common/app_primary_button.h"
#include "core/common/app_text_input.h"
#include "core/common/app_theme.h"
#include "core/common/app_validation_button.h"
#include "core/common/loading_widget.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct PhoneCase {
    QString text;
    // No value means the number is accepted; otherwise the exact text the user reads.
    std::optional<QString> message;
};

class ValidatePhone : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(ValidatePhone, GivesTheMessageOfTheBrokenRule)
{
    EXPECT_EQ(AppPhoneInput::validatePhone(GetParam().text), GetParam().message);
}

const QString invalid = QStringLiteral("Numéro de téléphone invalide");
// The accepted numbers have ten digits and begin with 07, 01 or 05. 0212345678 has the right
// length but a wrong prefix; 07123 and 07123456789 have a good prefix but five and eleven digits.
// An empty number has a message of its own.
INSTANTIATE_TEST_SUITE_P(Rules, ValidatePhone, ::testing::Values(
    PhoneCase{QStringLiteral("0712345678"), std::nullopt},
    PhoneCase{QStringLiteral("0112345678"), std::nullopt},
    PhoneCase{QStringLiteral("0512345678"), std::nullopt},
    PhoneCase{QStringLiteral("0212345678"), invalid},
    PhoneCase{QStringLiteral("07123"), invalid},
    PhoneCase{QStringLiteral("07123456789"), invalid},
    PhoneCase{QString(), QStringLiteral("Le numéro de téléphone est obligatoire")}));

TEST(AppPhoneInput, RefusesLettersAndAnEleventhDigit)
{
    AppPhoneInput input(QStringLiteral("ignored"), true);
    input.show();
    // Dropping a, b and the dash leaves 07123456789, eleven digits; the last 9 finds the field
    // full, so 0712345678 remains.
    QTest::keyClicks(input.lineEdit(), QStringLiteral("07ab12-3456789"));
    EXPECT_EQ(input.text(), QStringLiteral("0712345678"));
    QTest::keyClicks(input.lineEdit(), QStringLiteral("9"));
    EXPECT_EQ(input.text(), QStringLiteral("0712345678"));
}

TEST(AppPhoneInput, ShowsItsOwnLabelAndWidthAndValidatesOnDemand)
{
    AppPhoneInput input(QStringLiteral("Numéro"), true);
    // The label given to the constructor is not used: the field shows its fixed one.
    EXPECT_EQ(input.label(), QStringLiteral("Telephone"));
    EXPECT_EQ(input.width(), 640);
    // The field is still empty here, so the message for a missing number is due. The later valid
    // number must also clear that message, not just return true.
    EXPECT_FALSE(input.validate());
    EXPECT_EQ(input.errorText(), QStringLiteral("Le numéro de téléphone est obligatoire"));
    input.setText(QStringLiteral("0512345678"));
    EXPECT_TRUE(input.validate());
    EXPECT_TRUE(input.errorText().isEmpty());
}

TEST(AppTextInput, DisabledShowsItsTextButCannotBeEdited)
{
    AppTextInput input(QStringLiteral("Nom"), false, 300);
    input.setText(QStringLiteral("Awa"));
    input.show();
    QTest::keyClicks(input.lineEdit(), QStringLiteral("xyz"));
    // Text set by code is kept while typed keys are refused: disabling blocks the user, not the
    // program.
    EXPECT_EQ(input.text(), QStringLiteral("Awa"));
    EXPECT_FALSE(input.lineEdit()->isEnabled());
    EXPECT_EQ(input.lineEdit()->cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(input.width(), 300);
    EXPECT_EQ(input.lineEdit()->height(), 44);
}

TEST(AppTextInput, EnabledTakesTypingWithTheTextPointer)
{
    AppTextInput input(QStringLiteral("Nom"), true, 300);
    input.show();
    QTest::keyClicks(input.lineEdit(), QStringLiteral("Awa"));
    EXPECT_EQ(input.text(), QStringLiteral("Awa"));
    EXPECT_EQ(input.lineEdit()->cursor().shape(), Qt::IBeamCursor);
}

TEST(AppValidationButton, DisabledIgnoresTapsAndShowsForbiddenPointer)
{
    int taps = 0;
    AppValidationButton button([&] { ++taps; }, false, QStringLiteral("Valider"));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(button.cursor().shape(), Qt::ForbiddenCursor);

    // The same button is switched on after construction, so the action and the pointer must follow
    // setEnabled and not only the constructor argument.
    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.text(), QStringLiteral("Valider"));
}

TEST(AppCancelButton, AlwaysReadsAnnulerAndRunsItsAction)
{
    int taps = 0;
    // The text passed in differs from the expected one on purpose: the button must read "Annuler"
    // whatever the caller gives.
    AppCancelButton button(QStringLiteral("Fermer"), [&] { ++taps; });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.text(), QStringLiteral("Annuler"));
    EXPECT_EQ(taps, 1);
}

TEST(AppPrimaryButton, RunsItsActionAndCarriesItsIcon)
{
    int taps = 0;
    AppPrimaryButton button(QStringLiteral("Nouveau"), QStringLiteral("add"), [&] { ++taps; });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.iconSize(), QSize(20, 20));
}

TEST(AppIcon, TheMaterialFontIsAvailable)
{
    // Stops here on failure, since the family lookup below depends on a loaded font.
    ASSERT_TRUE(AppIcon::loadFont());
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Material Icons")));
}

// A known name shapes into a single icon glyph; an unknown one would show as letters.
TEST(AppIcon, NamesUsedByTheScreensAreIconsOfTheFont)
{
    const QFontMetrics metrics(AppIcon::font(24));
    for (const char *name : {"person", "lock", "lock_outline", "visibility", "visibility_off", "check_circle", "cancel",
                             "info", "scale", "add"}) {
        // A name the font knows collapses into one glyph, which at size 24 stays within 30; drawn
        // letter by letter it would be wider.
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(name)), 30) << name;
    }
    // Counter-check: a name that is no icon must exceed the limit, or the loop above would prove
    // nothing.
    EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("qzqzqz")), 30);
}

TEST(LoadingWidget, AnimatesOnlyWhileVisible)
{
    LoadingWidget loading(QColor(AppTheme::primaryColor));
    // The animation is tied to show and hide: a spinner that was built but not shown must not run.
    EXPECT_FALSE(loading.isAnimating());
    loading.show();
    EXPECT_TRUE(loading.isAnimating());
    EXPECT_EQ(loading.color(), QColor(AppTheme::primaryColor));
    loading.hide();
    EXPECT_FALSE(loading.isAnimating());
}

TEST(AppTheme, StyleSheetUsesThePaletteColours)
{
    const AppTheme theme = AppTheme::lightTheme();
    EXPECT_TRUE(theme.styleSheet().contains(QStringLiteral("#0d490f")));
    // No '@' may be left in the finished sheet.
    EXPECT_FALSE(theme.styleSheet().contains(QLatin1Char('@')));
    EXPECT_EQ(theme.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(theme.palette().color(QPalette::Highlight), QColor(AppTheme::primaryColor));
}

} // namespace
