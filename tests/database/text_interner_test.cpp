/*
 * Checks that TextInterner returns the right text for any bytes and that repeated texts of a
 * column share their memory. The first test feeds it columns with different patterns of repetition
 * and compares text only; the second compares addresses, which is the only way to see sharing.
 */
#include "core/database/sqlite/text_interner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Numbers the texts and starts over after the given count of distinct ones: cycling(3, 5, "P")
// gives P0, P1, P2, P0, P1. With both counts equal nothing repeats. distinct must not be 0, as it
// is a divisor.
std::vector<std::string> cycling(int distinct, int count, const std::string &prefix)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(prefix + std::to_string(i % distinct));
    }
    return texts;
}

struct ColumnCase {
    const char *name;
    std::vector<std::string> texts;
};

TEST(TextInternerTest, everyTextReadsAsItsOwnBytesWhateverTheColumnRepeats)
{
    const std::vector<ColumnCase> cases = {
        {"a few statuses", {"completed", "in_progress", "completed", "cancelled", "completed"}},
        {"empty and non-empty", {"", "", "a", "", "a"}},
        {"accents of the same length in bytes", {"é", "ee", "é", "è", "ee"}},
        {"same length, different last byte", {"20250305-0001", "20250305-0002", "20250305-0001"}},
        {"more values than the table holds", cycling(40, 400, "Village ")},
        {"every value new", cycling(1000, 1000, "CI-")},
        {"new values, then a repeated one", [] {
             auto texts = cycling(500, 500, "P");
             texts.insert(texts.end(), 50, "Vrac");
             return texts;
         }()},
    };
    // One interner per way of reading, so neither call can profit from what the other stored. Both
    // live through all the cases, each under its own column number.
    TextInterner interner;
    TextInterner sharing;
    for (size_t column = 0; column < cases.size(); ++column) {
        for (const std::string &text : cases[column].texts) {
            const QString expected = QString::fromUtf8(text.data(), qsizetype(text.size()));
            EXPECT_EQ(interner.text(int(column), text.data(), int(text.size())), expected) << cases[column].name << ": " << text;
            EXPECT_TRUE(sharing.sharedText(int(column), text.data(), int(text.size())) == expected)
                << cases[column].name << ": " << text;
        }
    }
}

TEST(TextInternerTest, aRepeatedTextIsSharedAndStaysApartFromOtherColumns)
{
    TextInterner interner;
    const QString first = interner.text(0, "completed", 9);
    const QString again = interner.text(0, "completed", 9);
    const QString otherColumn = interner.text(1, "completed", 9);
    // Equal addresses mean one shared buffer; equal text alone would not prove it.
    EXPECT_EQ(again.constData(), first.constData());
    EXPECT_NE(otherColumn.constData(), first.constData());

    // Shared copies of the same column are one; a QString of the same text shares its characters.
    const SharedText shared = interner.sharedText(0, "completed", 9);
    // Dereferencing and taking the address compares the QString objects themselves, not just their
    // characters.
    EXPECT_EQ(&*interner.sharedText(0, "completed", 9), &*shared);
    EXPECT_EQ(shared->constData(), first.constData());
    const SharedText empty = interner.sharedText(2, "", 0);
    // Empty text must come back as a value that is not null, so it stays distinct from a missing
    // one.
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->isNull());

    // Changing one copy detaches it; the text handed out earlier keeps its value.
    QString changed = interner.text(0, "completed", 9);
    // Writing through the non-const operator makes QString copy its buffer first, as others still
    // share it.
    changed[0] = QLatin1Char('C');
    EXPECT_EQ(first, "completed");
    EXPECT_EQ(interner.text(0, "completed", 9), "completed");
}

} // namespace
