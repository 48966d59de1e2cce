/*
 * Checks the compact optionals against the behaviour of std::optional, for texts, numbers and
 * date-times. The text checks are typed tests, so the same body runs for both text kinds. What
 * they share is that absence has to be told from every value that looks like nothing: an empty
 * text, zero, NaN. The exception is a null date-time, which counts as absent.
 */
#include "core/utils/compact_optional.h"
#include "core/utils/shared_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

// Qt says a null and an empty QString are equal; a record must not: "no text" and "an empty text"
// are stored differently. Both compact kinds of optional text keep them apart.
template<typename OptionalText>
class OptionalTextTest : public testing::Test {};
using OptionalTexts = testing::Types<CompactOptional<QString>, SharedText>;
TYPED_TEST_SUITE(OptionalTextTest, OptionalTexts);

TYPED_TEST(OptionalTextTest, AnAbsentTextIsNotAnEmptyOne)
{
    const TypeParam absent;
    const TypeParam fromNullopt = std::optional<QString>();
    // A std::optional holding a null QString is present, so it must come out as an empty text that
    // is not null; otherwise it would be mistaken for absence.
    const TypeParam nullPresent = std::optional<QString>(QString());
    const TypeParam empty = QStringLiteral("");
    const TypeParam spaces = "  ";

    EXPECT_FALSE(absent.has_value());
    EXPECT_FALSE(fromNullopt.has_value());
    ASSERT_TRUE(nullPresent.has_value());
    EXPECT_FALSE(nullPresent->isNull());
    EXPECT_TRUE(nullPresent->isEmpty());
    EXPECT_TRUE(empty.has_value());

    EXPECT_FALSE(absent == empty);
    EXPECT_TRUE(absent == fromNullopt);
    EXPECT_TRUE(empty == nullPresent);
    EXPECT_TRUE(absent == std::nullopt);
    EXPECT_FALSE(empty == std::nullopt);
    EXPECT_TRUE(spaces == QStringLiteral("  "));
    // QString's own comparison treats null and empty as equal, so the optional has to compare
    // presence before it compares texts.
    EXPECT_FALSE(absent == QString());

    // Back to std::optional, the difference stays.
    EXPECT_EQ(std::optional<QString>(absent), std::nullopt);
    EXPECT_EQ(std::optional<QString>(empty), std::optional<QString>(QStringLiteral("")));
    EXPECT_TRUE(empty == std::optional<QString>(QStringLiteral("")));
    EXPECT_FALSE(absent == std::optional<QString>(QStringLiteral("")));
    EXPECT_EQ(absent.value_or(QStringLiteral("-")), QStringLiteral("-"));
    // QString() equals an empty text here, so this shows only that the fallback "-" was not used
    // for a present, empty value.
    EXPECT_EQ(empty.value_or(QStringLiteral("-")), QString());
    EXPECT_THROW((void)absent.value(), std::bad_optional_access);
}

TEST(CompactOptional, NumbersKeepZeroNegativeAndNaNApartFromAbsence)
{
    // A double made of the very bits that mark absence, to prove that storing it still gives a
    // present value.
    const double absentPattern = std::bit_cast<double>(CompactAbsence<double>::absentBits);
    struct Case {
        const char *what;
        double value;
    };
    const Case presentCases[] = {
        {"zero", 0.0},
        {"negative zero", -0.0},
        {"negative", -840.5},
        {"largest", std::numeric_limits<double>::max()},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"the absence's own pattern", absentPattern},
    };
    for (const Case &c : presentCases) {
        const CompactOptional<double> number = c.value;
        ASSERT_TRUE(number.has_value()) << c.what;
        // A NaN never equals itself, so it is recognised with isnan. Its exact bits are not
        // compared, which leaves the optional free to store a different NaN in place of the
        // absence pattern.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(*number)) << c.what;
            EXPECT_FALSE(number == number) << c.what << ": a NaN equals nothing, as in std::optional";
        } else {
            // Compared as bits because 0.0 == -0.0 is true, and a lost sign would go unnoticed.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*number), std::bit_cast<std::uint64_t>(c.value)) << c.what;
            EXPECT_TRUE(number == c.value) << c.what;
        }
    }
    CompactOptional<double> number = 798.0;
    number.reset();
    EXPECT_FALSE(number.has_value());
    EXPECT_TRUE(number == CompactOptional<double>());
    // Reset must leave absence, not a zero: 798.0 is gone, yet the optional does not equal 0.0.
    EXPECT_FALSE(number == 0.0);
    EXPECT_EQ(std::optional<double>(number), std::nullopt);
    EXPECT_EQ(std::optional<double>(CompactOptional<double>(std::optional<double>(1250.5))), 1250.5);
}

TEST(CompactOptional, DateTimesAreAbsentWhenNull)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'765'800'000);
    const CompactOptional<QDateTime> present = when;
    // Unlike a null QString, a null QDateTime is not kept as a present value.
    const CompactOptional<QDateTime> nullOne = QDateTime();
    EXPECT_TRUE(present == when);
    EXPECT_FALSE(nullOne.has_value());
    EXPECT_EQ(std::optional<QDateTime>(present), when);
    // Equal sizes mean there is no separate presence flag: absence has to be encoded in the value
    // itself. Adding a member to CompactOptional breaks these checks.
    EXPECT_EQ(sizeof(CompactOptional<QDateTime>), sizeof(QDateTime));
    EXPECT_EQ(sizeof(CompactOptional<QString>), sizeof(QString));
    EXPECT_EQ(sizeof(CompactOptional<double>), sizeof(double));
}
