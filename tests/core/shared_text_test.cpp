#include "core/utils/shared_text.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <thread>
#include <vector>

// Copies share the one text; it lives as long as any of them, whichever goes first.
TEST(SharedText, CopiesShareOneTextThatOutlivesTheFirstHolder)
{
    EXPECT_EQ(sizeof(SharedText), sizeof(void *));
    auto first = std::make_unique<SharedText>(QStringLiteral("Soubré"));
    SharedText copy = *first;
    SharedText moved = SharedText(*first);
    EXPECT_EQ(&*copy, &**first);
    EXPECT_EQ(&*moved, &**first);
    first.reset();
    EXPECT_EQ(*copy, QStringLiteral("Soubré"));

    copy = copy; // a self-assignment keeps the text
    EXPECT_EQ(*copy, QStringLiteral("Soubré"));
    moved = SharedText("Gagnoa");
    EXPECT_EQ(*moved, QStringLiteral("Gagnoa"));
    moved = std::move(copy);
    EXPECT_EQ(*moved, QStringLiteral("Soubré"));
    moved.reset();
    EXPECT_FALSE(moved.has_value());

    // A QString taken from it is Qt's own: it stays whole once every holder is gone.
    QString kept;
    {
        const SharedText holder = "Méagui";
        kept = *holder;
    }
    EXPECT_EQ(kept, QStringLiteral("Méagui"));
}

// Lists are read on the database thread and shown on the interface's; the count of holders
// must stay exact when both take and drop copies at once (a lost count frees the text under a
// holder, or never frees it: the sanitizers of the test build see either).
TEST(SharedText, TwoThreadsTakingAndDroppingCopiesKeepTheTextWhole)
{
    std::optional<SharedText> shared = SharedText("Transports Bamba");
    std::latch bothReady(2);
    const auto takeAndDrop = [&shared, &bothReady] {
        bothReady.arrive_and_wait();
        std::vector<SharedText> copies;
        for (int round = 0; round < 20000; ++round) {
            copies.assign(50, *shared);
            copies.clear();
        }
    };
    std::thread other(takeAndDrop);
    takeAndDrop();
    other.join();
    EXPECT_EQ(**shared, QStringLiteral("Transports Bamba"));
    shared.reset();
}
