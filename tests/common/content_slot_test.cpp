/*
 * Checks that a swap hides the old widget and takes it out of the layout at once, yet destroys it
 * only when deferred deletions run. Both tests watch the old widget through a QPointer, which
 * turns null on destruction, and call runDeferredDeletes where a running event loop would do that
 * work.
 */
#include "core/common/content_slot.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

void runDeferredDeletes()
{
    // A null receiver means the pending deleteLater calls of all objects, so the test needs no
    // pointer to the dying widget.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(ContentSlot, SwapShowsTheNewWidgetAndDisposesOfTheOldOneLater)
{
    QWidget host;
    ContentSlot slot(new QVBoxLayout(&host));
    host.show();

    auto *first = new QWidget;
    slot.swap(first);
    EXPECT_EQ(slot.current(), first);
    EXPECT_EQ(first->parentWidget(), &host);
    EXPECT_TRUE(first->isVisible());

    QPointer<QWidget> old(first);
    auto *second = new QWidget;
    slot.swap(second);
    EXPECT_TRUE(old && old->isHidden()) << "hidden at once, deleted once back in the event loop";
    EXPECT_EQ(host.layout()->indexOf(first), -1);
    runDeferredDeletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(second->isVisible());

    slot.swap(nullptr);
    runDeferredDeletes();
    EXPECT_EQ(slot.current(), nullptr);
    EXPECT_EQ(host.layout()->count(), 0);
}

// The page that goes away may be the one whose button asked for the change.
TEST(ContentSlot, TheOldWidgetMaySwapItselfOutFromItsOwnSignal)
{
    QWidget host;
    ContentSlot slot(new QVBoxLayout(&host));
    auto *button = new QPushButton(QStringLiteral("Suivant"));
    QObject::connect(button, &QPushButton::clicked, button, [&slot, button] {
        slot.swap(new QWidget);
        // Using the button after the swap proves it outlives its own click handler.
        button->setText(QStringLiteral("encore en vie"));
    });
    slot.swap(button);
    QPointer<QPushButton> watched(button);
    button->click();
    EXPECT_TRUE(watched);
    runDeferredDeletes();
    EXPECT_TRUE(watched.isNull());
    EXPECT_NE(slot.current(), nullptr);
}
