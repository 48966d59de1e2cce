// The amount payable of a weighing: its weight after refraction (the net weight without one) at
// the price copied at the first weighing, in the unit of its product, rounded to the whole FCFA.
#include "features/weighings/domain/entities/amount_payable.h"

#include <gtest/gtest.h>

namespace {

// One row of the table of cases below. An empty optional stands for a value the weighing lacks,
// and a text of "-" means that no amount can be worked out.
struct AmountCase {
    // Becomes part of the gtest test name, so it must be unique and made of letters and digits,
    // without spaces.
    const char *name;
    std::optional<QString> unit;
    std::optional<double> price;
    std::optional<double> netWeight;
    std::optional<double> refractedWeight;
    const char *text;
};

WeighingEntity completedWeighing(const AmountCase &c)
{
    WeighingEntity weighing;
    // Completed, because a weighing in any other status tested here has no amount at all.
    weighing.status = WeighingStatus::completed;
    weighing.netWeight = c.netWeight;
    weighing.refractedWeight = c.refractedWeight;
    // Only keeps the record consistent: 5 goes with a refracted weight and 0 with none. The case
    // supplies the refracted weight itself, so nothing is calculated from this percentage here.
    weighing.refraction = c.refractedWeight ? std::optional<double>(5.0) : std::optional<double>(0.0);
    weighing.productPrice = c.price;
    weighing.productUnit = c.unit;
    return weighing;
}

class AmountPayableTest : public ::testing::TestWithParam<AmountCase> {};

} // namespace

TEST_P(AmountPayableTest, ComputesAndWritesTheAmount)
{
    EXPECT_EQ(AmountPayable::textOf(completedWeighing(GetParam())), QString::fromUtf8(GetParam().text));
}

// Weights are in kilograms and the price is per unit. At 250000 per tonne, 1250 kg is 1.25 t and
// gives 312 500; at 0.75 per gram, 2 kg is 2000 g and gives 1 500. Units match regardless of
// capitals and outer spaces, but "tonnes" is not recognised and yields a dash, not a guess. A
// price of 0 is a real price and gives "0 FCFA", unlike a missing one.
INSTANTIATE_TEST_SUITE_P(
    Units, AmountPayableTest,
    ::testing::Values(
        AmountCase{"Kilogram", QStringLiteral("kg"), 950.0, 840.0, std::nullopt, "798 000 FCFA"},
        AmountCase{"KilogramInCapitalsWithSpaces", QStringLiteral(" KG "), 950.0, 840.0, std::nullopt, "798 000 FCFA"},
        AmountCase{"Tonne", QStringLiteral("t"), 250000.0, 1250.0, std::nullopt, "312 500 FCFA"},
        AmountCase{"TonneWritten", QStringLiteral("Tonne"), 250000.0, 1250.0, std::nullopt, "312 500 FCFA"},
        AmountCase{"Gram", QStringLiteral("g"), 0.75, 2.0, std::nullopt, "1 500 FCFA"},
        AmountCase{"SackGivesNone", QStringLiteral("sac"), 5000.0, 840.0, std::nullopt, "-"},
        AmountCase{"TonnesPluralGivesNone", QStringLiteral("tonnes"), 5000.0, 840.0, std::nullopt, "-"},
        AmountCase{"VanishedProductGivesNone", std::nullopt, 950.0, 840.0, std::nullopt, "-"},
        AmountCase{"NoPriceGivesNone", QStringLiteral("kg"), std::nullopt, 840.0, std::nullopt, "-"},
        AmountCase{"NoNetWeightGivesNone", QStringLiteral("kg"), 950.0, std::nullopt, std::nullopt, "-"},
        AmountCase{"ZeroPriceIsZero", QStringLiteral("kg"), 0.0, 840.0, std::nullopt, "0 FCFA"},
        // Refraction 0 leaves no refracted weight: the net weight is paid.
        AmountCase{"RefractionZeroPaysTheNet", QStringLiteral("kg"), 1000.0, 840.0, std::nullopt, "840 000 FCFA"},
        // Refraction 5: 840 kg less 5% is 798 kg.
        AmountCase{"RefractionFivePaysWhatIsLeft", QStringLiteral("kg"), 1000.0, 840.0, 798.0, "798 000 FCFA"},
        // Halves go away from zero, never to the even neighbour.
        AmountCase{"HalfRoundsUp", QStringLiteral("kg"), 1.0, 2.5, std::nullopt, "3 FCFA"},
        AmountCase{"HalfOfATonnePrice", QStringLiteral("t"), 1.0, 500.0, std::nullopt, "1 FCFA"},
        AmountCase{"JustBelowHalfRoundsDown", QStringLiteral("kg"), 1.0, 2.499, std::nullopt, "2 FCFA"},
        AmountCase{"Millions", QStringLiteral("kg"), 1234.5, 1000.0, std::nullopt, "1 234 500 FCFA"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AmountPayable, AWeighingInProgressOrCancelledHasNone)
{
    WeighingEntity weighing = completedWeighing({"", QStringLiteral("kg"), 1000.0, 840.0, std::nullopt, ""});
    // Proves first that this weighing has an amount, 840 times 1000, so the empty results below
    // can come only from the changed status.
    ASSERT_EQ(AmountPayable::of(weighing), 840000);
    weighing.status = WeighingStatus::inProgress;
    EXPECT_EQ(AmountPayable::of(weighing), std::nullopt);
    weighing.status = WeighingStatus::cancelled;
    EXPECT_EQ(AmountPayable::textOf(weighing), QStringLiteral("-"));
}

TEST(AmountPayable, ThousandsAreSeparatedBySpaces)
{
    // Groups of three are counted from the right, so 12500 becomes "12 500" and 999 gets no space.
    // The minus sign is not counted as a digit: -1250 becomes "-1 250".
    const std::pair<qint64, const char *> cases[] = {{0, "0"},         {7, "7"},           {999, "999"},     {1000, "1 000"},
                                                     {12500, "12 500"}, {1234567, "1 234 567"}, {-1250, "-1 250"}};
    for (const auto &[amount, text] : cases) {
        EXPECT_EQ(AmountPayable::digits(amount), QString::fromLatin1(text));
    }
    EXPECT_EQ(AmountPayable::text(1250), QStringLiteral("1 250 FCFA"));
    // No amount is written as a dash without the currency, which keeps it apart from an amount of
    // zero.
    EXPECT_EQ(AmountPayable::text(std::nullopt), QStringLiteral("-"));
}
