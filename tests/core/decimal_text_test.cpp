/*
 * Checks how typed text becomes a number, where nullopt means that the text is not one.
 */
#include "core/utils/decimal_text.h"

#include <gtest/gtest.h>

TEST(DecimalText, ReadsPointOrCommaAndRefusesAnythingElse)
{
    struct Case {
        const char *text;
        std::optional<double> value;
    };
    // Outer spaces are dropped, so " 1,25 " gives 1.25, but grouping is refused: "1.000,5" and "1
    // 000" give nothing instead of a guess. "0.0" must give 0.0, not absence.
    const Case cases[] = {
        {"12.5", 12.5},   {"12,5", 12.5},   {" 1,25 ", 1.25}, {"0.0", 0.0},         {"-3", -3.0},
        {"1500", 1500.0}, {"", std::nullopt}, {"   ", std::nullopt}, {"abc", std::nullopt}, {"12,5kg", std::nullopt},
        {"1,2,3", std::nullopt}, {"1.000,5", std::nullopt}, {"1 000", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DecimalText::read(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    EXPECT_TRUE(DecimalText::isBlank(QStringLiteral("  ")));
    EXPECT_FALSE(DecimalText::isBlank(QStringLiteral(" x ")));
}
