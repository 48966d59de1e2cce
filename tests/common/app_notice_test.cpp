#include "core/common/app_notice.h"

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

} // namespace
