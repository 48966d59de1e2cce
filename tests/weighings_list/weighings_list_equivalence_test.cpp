#include "weighings_list_fixture.h"

#include "features/weighings/domain/entities/weighings_filter_rules.h"
#include "support/blocking_wait.h"
#include "support/random_weighing_history.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace {

// The moment the histories are built around: a Monday at the start of a month, so the week's and
// the month's first instants fall on the same bounds.
const QDateTime now(QDate(2026, 6, 1), QTime(10, 30, 15));

// Names as a user picks or types them: other letter cases, accents folded or not, a name no one
// bears, markup, and the empty criterion that keeps everything.
const QStringList farmerCriteria = {
    QStringLiteral("élodie traoré"), QStringLiteral("ÉLODIE TRAORÉ"), QStringLiteral("Élodie Traoré"), QStringLiteral("elodie traore"),
    QStringLiteral("koné"), QStringLiteral("KONÉ"), QStringLiteral("<b>koné</b>"), QStringLiteral("DUPONT & FILS"),
    QStringLiteral("ouédraogo \"le grand\""), QStringLiteral("L'AÇAÍ"), QStringLiteral("ñandú œuvre"), QStringLiteral("ZOUNGRANA"),
    QStringLiteral("Personne"), QStringLiteral(""),
};
const QStringList productCriteria = {
    QStringLiteral("CACAO"), QStringLiteral("café"), QStringLiteral("CAFÉ"), QStringLiteral("cafe"), QStringLiteral("anacarde"),
    QStringLiteral("KARITÉ"), QStringLiteral("maïs"), QStringLiteral("MAÏS"), QStringLiteral("Riz"), QStringLiteral(""),
};

class FilterDice {
public:
    explicit FilterDice(quint32 seed) : _random(seed) {}

    WeighingsFilter filter()
    {
        WeighingsFilter filter;
        if (chance(50)) {
            filter.startDate = day();
        }
        if (chance(50)) {
            filter.endDate = day();
        }
        if (chance(35)) {
            filter.farmerName = farmerCriteria[int(_random.bounded(farmerCriteria.size()))];
        }
        if (chance(35)) {
            filter.productName = productCriteria[int(_random.bounded(productCriteria.size()))];
        }
        if (chance(40)) {
            const WeighingStatus statuses[] = {WeighingStatus::completed, WeighingStatus::inProgress, WeighingStatus::cancelled};
            filter.status = statuses[_random.bounded(3)];
        }
        return filter;
    }

private:
    bool chance(int percent) { return int(_random.bounded(100)) < percent; }

    // Days where the history's awkward instants fall (today, yesterday, the first of the month,
    // the future) and ordinary days of the last months.
    QDate day()
    {
        const QDate today = now.date();
        switch (_random.bounded(8)) {
        case 0: return today;
        case 1: return today.addDays(-1);
        case 2: return today.addDays(1);
        case 3: return QDate(today.year(), today.month(), 1).addDays(-1);
        case 4: return today.addDays(30);
        default: return today.addDays(-qint64(_random.bounded(130)));
        }
    }

    QRandomGenerator _random;
};

double completedTotal(const QList<WeighingEntity> &weighings)
{
    double total = 0;
    for (const WeighingEntity &weighing : weighings) {
        if (weighing.status == WeighingStatus::completed && weighing.netWeight) {
            total += *weighing.netWeight;
        }
    }
    return total;
}

QList<qint64> idsOf(const QList<WeighingEntity> &weighings)
{
    QList<qint64> ids;
    for (const WeighingEntity &weighing : weighings) {
        ids.append(weighing.id.value_or(-1));
    }
    return ids;
}

QStringList distinctNames(const QList<WeighingEntity> &weighings, std::optional<QString> WeighingEntity::*name)
{
    QSet<QString> names;
    for (const WeighingEntity &weighing : weighings) {
        if ((weighing.*name) && !(weighing.*name)->isEmpty()) {
            names.insert(*(weighing.*name));
        }
    }
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

class WeighingsListEquivalenceTest : public WeighingsListFixture, public ::testing::WithParamInterface<quint32> {};

} // namespace

// The SQL reading of the list against the rules applied to every weighing in memory, on random
// awkward histories and many random filters: same weighings in the same order, same count, same
// completed total (added in the same order, so equal to the last bit), same names of all.
TEST_P(WeighingsListEquivalenceTest, SqlListsWhatTheRulesList)
{
    ASSERT_FALSE(blockingWait(database->open()).has_value());
    RandomWeighingHistory::fill(filePath(), now, 700, GetParam());
    const auto repository = this->repository();
    const QList<WeighingEntity> all = blockingWait(repository->getAllWeighings()).value();
    ASSERT_EQ(all.size(), 700);

    const WeighingsOverview overview = blockingWait(repository->getWeighingsOverview()).value();
    EXPECT_EQ(overview.weighingCount, all.size());
    EXPECT_EQ(overview.farmerNames, distinctNames(all, &WeighingEntity::farmerName));
    EXPECT_EQ(overview.productNames, distinctNames(all, &WeighingEntity::productName));

    FilterDice dice(GetParam() * 7919u);
    int nonEmpty = 0;
    for (int round = 0; round < 250; ++round) {
        const WeighingsFilter filter = dice.filter();
        SCOPED_TRACE(testing::Message() << "round " << round);
        const QList<WeighingEntity> expected = WeighingsFilterRules::apply(all, filter);
        nonEmpty += expected.isEmpty() ? 0 : 1;

        const WeighingsListing listing = blockingWait(repository->getWeighingsListing(filter)).value();
        ASSERT_EQ(listing.ids, idsOf(expected));
        ASSERT_EQ(listing.count(), expected.size());
        ASSERT_EQ(listing.completedNetWeight, completedTotal(expected));

        ASSERT_EQ(blockingWait(repository->getFilteredWeighings(filter)).value(), expected);
        if (round % 10 == 0 && !expected.isEmpty()) {
            const qsizetype first = expected.size() / 3;
            const QList<qint64> someIds = listing.ids.mid(first, 25);
            ASSERT_EQ(blockingWait(repository->getWeighingsByIds(someIds)).value(), expected.mid(first, 25));
        }
    }
    // The filters were not all trivially empty.
    EXPECT_GT(nonEmpty, 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WeighingsListEquivalenceTest, ::testing::Values(1u, 2u, 3u, 20261216u));
