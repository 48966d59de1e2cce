/*
 * Shows notices on real windows and checks their place, life time, action buttons and legibility.
 * A notice belongs to the window of the widget it is shown for, and a window has one current
 * notice, so a new one takes the place of the old. Closing is seen through the destroyed signal,
 * after which only AppNotice::current() is asked. The tests on text height and contrast apply the
 * theme first, because sizes and colours depend on it.
 */
#include "core/common/app_notice.h"
#include "support/applied_theme.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(AppNotice, ShowsAtTheBottomOfTheWindowInTheRightColour)
{
    QWidget window;
    window.resize(800, 600);
    auto *inner = new QWidget(&window);
    window.show();

    AppNotice *notice = AppNotice::showError(inner, QStringLiteral("Exception: Erreur"));
    // Shown for `inner` but owned by the top window, so the notice is placed against the whole
    // window and not the widget that asked for it.
    ASSERT_EQ(notice->parentWidget(), &window);
    EXPECT_EQ(notice->text(), QStringLiteral("Exception: Erreur"));
    EXPECT_EQ(notice->kind(), AppNotice::Kind::Error);
    EXPECT_EQ(notice->property("kind").toString(), QStringLiteral("error"));
    EXPECT_TRUE(notice->isVisible());
    // In a window 600 high, the notice must start below 300 and end by 600.
    EXPECT_GT(notice->geometry().top(), window.height() / 2);
    EXPECT_LE(notice->geometry().bottom(), window.height());
}

TEST(AppNotice, ANewNoticeReplacesTheOneShowing)
{
    QWidget window;
    window.show();
    AppNotice::showError(&window, QStringLiteral("first"));
    AppNotice *second = AppNotice::showSuccess(&window, QStringLiteral("second"));
    // No events run between the two calls, so the first notice must leave the window during the
    // second call and not at some later turn of the event loop.
    EXPECT_EQ(window.findChildren<AppNotice *>().size(), 1);
    EXPECT_EQ(AppNotice::current(&window), second);
    EXPECT_EQ(second->property("kind").toString(), QStringLiteral("success"));
}

TEST(AppNotice, GoesAwayAfterFourSeconds)
{
    QWidget window;
    window.show();
    AppNotice *notice = AppNotice::showSuccess(&window, QStringLiteral("Enregistré"));
    // The literal pins the duration itself; comparing with the class's own constant would pass
    // whatever its value.
    EXPECT_EQ(notice->durationMilliseconds(), 4000);
    EXPECT_TRUE(notice->isCountingDown());
    QSignalSpy destroyed(notice, &QObject::destroyed);
    // The ten seconds on top are slack for a slow machine; the wait ends as soon as the notice is
    // destroyed.
    EXPECT_TRUE(destroyed.wait(AppNotice::displayMilliseconds + 10000));
    EXPECT_EQ(AppNotice::current(&window), nullptr);
}

// A notice may offer actions: it stays ten seconds, and a click runs the action once and closes
// it, even when the action shows a notice of its own.
TEST(AppNotice, AnActionRunsOnceAndClosesTheNotice)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    int printed = 0;
    AppNotice *notice = AppNotice::showSuccess(&window, QStringLiteral("Pesee terminee"),
                                               {{QStringLiteral("Imprimer le ticket"), [&] {
                                                     // The action shows its own notice while the first is
                                                     // still handling the click, so closing the first
                                                     // must not take the new one with it.
                                                     ++printed;
                                                     AppNotice::showError(&window, QStringLiteral("Impression du ticket impossible"));
                                                 }},
                                                {QStringLiteral("Enregistrer en PDF"), [] {}}});
    EXPECT_EQ(notice->durationMilliseconds(), AppNotice::withActionsMilliseconds);
    const QList<QPushButton *> buttons = notice->findChildren<QPushButton *>(QStringLiteral("noticeAction"));
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("Imprimer le ticket"));
    EXPECT_TRUE(buttons.at(0)->isVisible());
    // The notice's geometry is in window coordinates, so the corner of the last button is mapped
    // to the window before the two are compared.
    EXPECT_TRUE(notice->geometry().contains(buttons.at(1)->mapTo(&window, buttons.at(1)->rect().bottomRight())));
    // Follows the first notice only. Once it is gone, the current notice must be the one the
    // action showed.
    QSignalSpy destroyed(notice, &QObject::destroyed);
    QTest::mouseClick(buttons.at(0), Qt::LeftButton);
    EXPECT_EQ(printed, 1);
    ASSERT_TRUE(destroyed.wait(5000));
    ASSERT_NE(AppNotice::current(&window), nullptr);
    EXPECT_EQ(AppNotice::current(&window)->text(), QStringLiteral("Impression du ticket impossible"));
}

// The letters that go below the line (p, g, _) show whole under the theme's own font size, with
// or without actions: the notice is as tall as its polished text needs.
TEST(AppNotice, TheLettersBelowTheLineAreNotCut)
{
    const AppliedTheme theme;
    QWidget window;
    window.resize(800, 600);
    window.show();
    const QString text = QStringLiteral("Poids enregistre: pesage_gpqy jjj");
    // Filled by the first pass, without actions, and compared in the second, so the loop must run
    // false before true.
    QMargins padding;
    for (const bool withActions : {false, true}) {
        SCOPED_TRACE(withActions);
        AppNotice *notice = withActions ? AppNotice::showSuccess(&window, text, {{QStringLiteral("Imprimer"), [] {}}})
                                        : AppNotice::showError(&window, text);
        const QFontMetrics metrics(notice->font());
        EXPECT_EQ(notice->font().pixelSize(), 14) << "the theme's size";
        // The room left for the letters: the contents rectangle less the margin on all four sides.
        const QRect textArea = notice->contentsRect().adjusted(notice->margin(), notice->margin(), -notice->margin(), -notice->margin());
        EXPECT_GE(textArea.height(), metrics.height()) << "ascent " << metrics.ascent() << " descent " << metrics.descent();
        EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
        // The actions' room is added to the theme's padding, which the text keeps on every side.
        const QMargins margins = notice->contentsMargins();
        if (!withActions) {
            padding = margins;
        } else {
            EXPECT_EQ(margins.left(), padding.left());
            EXPECT_EQ(margins.top(), padding.top());
            EXPECT_EQ(margins.bottom(), padding.bottom());
            // Only the right side may grow, as that is where the buttons get their room.
            EXPECT_GT(margins.right(), padding.right());
        }

        // The lowest white pixel of the text stands clear of the notice's bottom edge.
        const QImage picture = notice->grab().toImage();
        // Stays -1 when no bright pixel is found, so an empty picture fails the check after the
        // loop instead of passing as text that is high enough.
        int lowestText = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // A grey value above 200 out of 255 picks the white letters from the darker
                // background. The break leaves only the current row; as rows run downwards, the
                // last one with a hit is the lowest.
                if (qGray(picture.pixel(x, y)) > 200) {
                    lowestText = y;
                    break;
                }
            }
        }
        ASSERT_GE(lowestText, 0);
        // For example, a picture 50 high with a margin of 10 needs its lowest text row above row
        // 44 (50 - 1 - 5).
        EXPECT_LT(lowestText, picture.height() - 1 - notice->margin() / 2) << "height " << picture.height();
    }
}

// The relative luminance contrast of two colours (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        // Undoes the sRGB curve, so that the weights below, which add up to 1, apply to linear
        // light.
        const auto linear = [](double channel) { return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    // Sorting the two makes the result the same whichever colour is passed first.
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    // White on black gives 1.05 / 0.05 = 21, and two equal colours give 1. The 0.05 also keeps the
    // divisor above zero for black.
    return (lighter + 0.05) / (darker + 0.05);
}

// An action's text reads on both notices' colours: the theme's button text (dark green) did not
// on the green one.
TEST(AppNotice, AnActionsTextReadsOnTheNoticesColour)
{
    const AppliedTheme theme;
    QWidget window;
    window.resize(800, 600);
    window.show();
    AppNotice *notice = AppNotice::showSuccess(&window, QStringLiteral("PDF genere"), {{QStringLiteral("Ouvrir le dossier"), [] {}}});
    auto *button = notice->findChild<QPushButton *>(QStringLiteral("noticeAction"));
    ASSERT_NE(button, nullptr);
    const QColor text = button->palette().color(button->foregroundRole());
    // The button comes from a success notice, but its text colour is also measured against the
    // error colour, so one colour has to do for both.
    for (const QRgb background : {AppTheme::successGreen, AppTheme::errorRed}) {
        EXPECT_GE(contrast(text, QColor(background)), 4.5) << text.name().toStdString() << " on " << QColor(background).name().toStdString();
    }
}

} // namespace
