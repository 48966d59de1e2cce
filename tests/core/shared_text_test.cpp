#include "core/utils/shared_text.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// The same rule as the other compact optionals: "no text" and "an empty text" stay apart,
// although Qt says a null and an empty QString are equal.
TEST(SharedText, AnAbsentTextIsNotAnEmptyOne)
{
    const SharedText absent;
    const SharedText fromNullopt = std::optional<QString>();
    const SharedText nullPresent = std::optional<QString>(QString());
    const SharedText empty = QStringLiteral("");
    const SharedText spaces = "  ";

    EXPECT_FALSE(absent.has_value());
    EXPECT_FALSE(fromNullopt.has_value());
    ASSERT_TRUE(nullPresent.has_value());
    EXPECT_FALSE(nullPresent->isNull());
    EXPECT_TRUE(empty.has_value());

    EXPECT_FALSE(absent == empty);
    EXPECT_TRUE(absent == fromNullopt);
    EXPECT_TRUE(empty == nullPresent);
    EXPECT_TRUE(absent == std::nullopt);
    EXPECT_FALSE(empty == std::nullopt);
    EXPECT_TRUE(spaces == QStringLiteral("  "));
    EXPECT_FALSE(absent == QString());

    EXPECT_EQ(std::optional<QString>(absent), std::nullopt);
    EXPECT_EQ(std::optional<QString>(empty), std::optional<QString>(QStringLiteral("")));
    EXPECT_TRUE(empty == std::optional<QString>(QStringLiteral("")));
    EXPECT_FALSE(absent == std::optional<QString>(QStringLiteral("")));
    EXPECT_EQ(absent.value_or(QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(empty.value_or(QStringLiteral("-")), QString());
    EXPECT_THROW((void)absent.value(), std::bad_optional_access);
    EXPECT_EQ(sizeof(SharedText), sizeof(void *));
}

// Copies share the one text; it lives as long as any of them, whichever goes first.
TEST(SharedText, CopiesShareOneTextThatOutlivesTheFirstHolder)
{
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
    const auto takeAndDrop = [&shared] {
        std::vector<SharedText> copies;
        for (int round = 0; round < 2000; ++round) {
            copies.assign(100, *shared);
            copies.clear();
        }
    };
    std::thread other(takeAndDrop);
    takeAndDrop();
    other.join();
    EXPECT_EQ(**shared, QStringLiteral("Transports Bamba"));
    shared.reset();
}
