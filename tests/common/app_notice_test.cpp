#include "core/common/app_notice.h"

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
    ASSERT_EQ(notice->parentWidget(), &window);
    EXPECT_EQ(notice->text(), QStringLiteral("Exception: Erreur"));
    EXPECT_EQ(notice->kind(), AppNotice::Kind::Error);
    EXPECT_EQ(notice->property("kind").toString(), QStringLiteral("error"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_GT(notice->geometry().top(), window.height() / 2);
    EXPECT_LE(notice->geometry().bottom(), window.height());
}

TEST(AppNotice, ANewNoticeReplacesTheOneShowing)
{
    QWidget window;
    window.show();
    AppNotice::showError(&window, QStringLiteral("first"));
    AppNotice *second = AppNotice::showSuccess(&window, QStringLiteral("second"));
    EXPECT_EQ(window.findChildren<AppNotice *>().size(), 1);
    EXPECT_EQ(AppNotice::current(&window), second);
    EXPECT_EQ(second->property("kind").toString(), QStringLiteral("success"));
}

TEST(AppNotice, GoesAwayAfterFourSeconds)
{
    QWidget window;
    window.show();
    AppNotice *notice = AppNotice::showSuccess(&window, QStringLiteral("Enregistré"));
    EXPECT_EQ(notice->durationMilliseconds(), 4000);
    EXPECT_TRUE(notice->isCountingDown());
    QSignalSpy destroyed(notice, &QObject::destroyed);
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
                                                     ++printed;
                                                     AppNotice::showError(&window, QStringLiteral("Impression du ticket impossible"));
                                                 }},
                                                {QStringLiteral("Enregistrer en PDF"), [] {}}});
    EXPECT_EQ(notice->durationMilliseconds(), AppNotice::withActionsMilliseconds);
    const QList<QPushButton *> buttons = notice->findChildren<QPushButton *>(QStringLiteral("noticeAction"));
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("Imprimer le ticket"));
    EXPECT_TRUE(buttons.at(0)->isVisible());
    EXPECT_TRUE(notice->geometry().contains(buttons.at(1)->mapTo(&window, buttons.at(1)->rect().bottomRight())));
    QSignalSpy destroyed(notice, &QObject::destroyed);
    QTest::mouseClick(buttons.at(0), Qt::LeftButton);
    EXPECT_EQ(printed, 1);
    ASSERT_TRUE(destroyed.wait(5000));
    ASSERT_NE(AppNotice::current(&window), nullptr);
    EXPECT_EQ(AppNotice::current(&window)->text(), QStringLiteral("Impression du ticket impossible"));
}

} // namespace
