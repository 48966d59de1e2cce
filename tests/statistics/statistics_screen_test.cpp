// The statistics page on a real database file, driven offscreen: its dashboard in each state, its
// retry after a failure, and the refresh button that reloads both tabs.
#include "statistics_fixture.h"

#include "core/common/app_label.h"
#include "core/common/app_page_registry.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/statistics/presentation/statistics_screen.h"
#include "features/statistics/presentation/weighings_list_tab.h"
#include "features/statistics/presentation/widgets/dashboard_content.h"
#include "features/statistics/presentation/widgets/dashboard_trend_chart.h"
#include "support/eventually.h"
#include "support/not_a_database_file.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QPushButton>
#include <QToolTip>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Longest wait, in milliseconds, for a load or a tooltip before a test gives up.
constexpr int timeout = 10000;

// Tests prepare the data first, then call open() and waitForResult(), and only then read the
// labels by object name. Anything written to the file after open() needs a refresh before a test
// can count on seeing it.
class StatisticsScreenTest : public StatisticsFixture {
protected:
    void SetUp() override
    {
        // Runs before any test body, because open() takes its cubit from the locator.
        wireStatisticsPage();
    }
    void TearDown() override
    {
        // The page goes first, then the locator that supplied its cubit.
        screen.reset();
        sl.reset();
    }

    // Builds the page with a bare widget in place of the real list tab, so that asking the list to
    // reload only raises listReloads. No load is requested here: the page starts its own, and
    // waitForResult() waits for it.
    void open()
    {
        auto *listTab = new QWidget;
        listTab->setObjectName(QStringLiteral("listTab"));
        // The bare widget has no parent when handed over; it becomes the second tab of the page.
        // The callback captures the test itself, so the page must not outlive it, which TearDown()
        // ensures.
        screen = std::make_unique<StatisticsScreen>(sl.get<StatisticsCubit>(), listTab, [this] { ++listReloads; });
        screen->resize(1280, 900);
        screen->show();
    }

    // Either outcome ends the wait, since the failure test uses it too. A timeout leaves only this
    // helper, not the calling test, so tests that go on to dereference the dashboard assert that
    // it exists first.
    void waitForResult()
    {
        // This holds at once when the cubit already has a result. After a refresh, a test must
        // therefore wait for something the new load changes, such as a figure.
        ASSERT_EVENTUALLY(screen->statisticsCubit()->is<StatisticsSuccess>() || screen->statisticsCubit()->is<StatisticsFailure>(),
                          timeout);
    }

    // The dashboard now shown (one being replaced is already hidden).
    DashboardContent *dashboard() const
    {
        // isHidden() looks at the widget's own flag and not at its ancestors', which is what
        // separates the dashboard in use from one being replaced.
        for (DashboardContent *content : screen->findChildren<DashboardContent *>()) {
            if (!content->isHidden()) {
                return content;
            }
        }
        // With no dashboard in place the result is null. text() and trendBars() cope with that,
        // but rows() does not.
        return nullptr;
    }

    // Reads a label by object name, searching the current dashboard unless a narrower parent is
    // given. The narrower parent matters for names such as "count", which recur in each row of a
    // ranked list. A missing label gives "<no pendingValue>" instead of a crash, so a failed
    // comparison says which label was absent and a polling wait can carry on while the dashboard
    // is being swapped.
    QString text(const QString &name, QWidget *within = nullptr) const
    {
        QWidget *parent = within ? within : dashboard();
        auto *label = parent ? parent->findChild<AppLabel *>(name) : nullptr;
        return label ? label->text() : QStringLiteral("<no %1>").arg(name);
    }

    // Collects one field from a ranked list in rank order, looking up topListRow1 to topListRow5.
    // Ranks without a row are skipped, so two producers give two values. The dashboard and the
    // list must both exist.
    QStringList rows(const QString &list, const QString &field) const
    {
        QStringList values;
        auto *top = dashboard()->findChild<QWidget *>(list);
        for (int rank = 1; rank <= 5; ++rank) {
            if (auto *row = top->findChild<QWidget *>(QStringLiteral("topListRow%1").arg(rank))) {
                values.append(text(field, row));
            }
        }
        return values;
    }

    // The bars of the dashboard's trend.
    QBarSet *trendBars() const
    {
        auto *chart = dashboard() ? dashboard()->findChild<DashboardTrendChart *>() : nullptr;
        // A chart with no bar set, or with more than one, counts as having no trend, so callers
        // assert that the result is not null.
        return chart && chart->series()->count() == 1 ? chart->series()->barSets().first() : nullptr;
    }

    // Goes through a real mouse click, so the button's own connection is tested as well.
    void clickRefresh() { QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("refreshStatisticsButton")), Qt::LeftButton); }

    std::unique_ptr<StatisticsScreen> screen;
    // How many times the page has called the callback passed in open().
    int listReloads = 0;
};

} // namespace

// An empty database is a success, not a failure: the dashboard appears with its full layout.
TEST_F(StatisticsScreenTest, WithNoWeighingEveryFigureIsZeroAndBothListsSayAucuneDonnee)
{
    open();
    waitForResult();
    ASSERT_NE(dashboard(), nullptr);
    // Label names are built from the period and a suffix, such as "todayWeight" or "monthAmount".
    for (const char *period : {"today", "week", "month"}) {
        EXPECT_EQ(text(QString::fromLatin1(period) + QStringLiteral("Weight")), QStringLiteral("0.0 kg"));
        EXPECT_EQ(text(QString::fromLatin1(period) + QStringLiteral("Count")), QStringLiteral("0 pesees"));
        EXPECT_EQ(text(QString::fromLatin1(period) + QStringLiteral("Amount")), QStringLiteral("0 FCFA"));
    }
    QBarSet *bars = trendBars();
    ASSERT_NE(bars, nullptr);
    // The trend keeps its 30 bars with no data; a day without weighings is a bar of 0, not a gap.
    ASSERT_EQ(bars->count(), 30);
    for (int day = 0; day < 30; ++day) {
        EXPECT_EQ(bars->at(day), 0.0);
    }
    EXPECT_EQ(text(QStringLiteral("pendingValue")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("completedValue")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("cancelledValue")), QStringLiteral("0"));
    // With no weighing there is no refraction to average, so a dash stands where a percentage
    // would.
    EXPECT_EQ(text(QStringLiteral("refractionValue")), QStringLiteral("-"));
    for (const char *list : {"topProducts", "topFarmers"}) {
        auto *top = dashboard()->findChild<QWidget *>(QString::fromLatin1(list));
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(text(QStringLiteral("emptyText"), top), QStringLiteral("Aucune donnee"));
    }
    EXPECT_EQ(text(QStringLiteral("totalWeight")), QStringLiteral("0.0 kg"));
    EXPECT_EQ(text(QStringLiteral("completedTotal")), QStringLiteral("0 pesees"));
    // The average of nothing reads "0 kg" without a decimal, unlike the totals, which read "0.0
    // kg".
    EXPECT_EQ(text(QStringLiteral("averageWeight")), QStringLiteral("Poids moyen: 0 kg"));
}

TEST_F(StatisticsScreenTest, AFewWeighingsFillTheCardsTheRankedListsAndTheBanner)
{
    // The tags in this name show whether a label would interpret markup; they must come out as
    // typed.
    const qint64 kone = addFarmer(QStringLiteral("<b>Koné</b>"));
    const qint64 traore = addFarmer(QStringLiteral("Élodie Traoré"));
    const qint64 cacao = addProduct(QStringLiteral("Cacao"));
    const qint64 cafe = addProduct(QStringLiteral("Café"));
    const QDateTime now = clock->now();
    // Today's amount is 100 kg x 1000 = 100 000 FCFA; the 2% refraction does not lower it.
    add({.netWeight = 100.0, .date2 = now.addSecs(-60), .farmerId = kone, .productId = cacao, .refraction = 2.0, .price = 1000.0});
    // Adds 200 x 500 = 100 000 FCFA to the week and the month but not to today. The expected
    // figures hold only while the fixture's clock puts yesterday in the current week and ten days
    // ago in the current month.
    add({.netWeight = 200.0, .date2 = now.addDays(-1), .farmerId = traore, .productId = cafe, .refraction = 5.0, .price = 500.0});
    add({.netWeight = 1234.56, .date2 = now.addDays(-10), .farmerId = kone, .productId = cacao});
    // The last two weighings may only raise the pending and cancelled counts. The cancelled one
    // carries 40 kg so that a total wrongly including it would show.
    add({.status = QStringLiteral("in_progress"), .farmerId = kone});
    add({.status = QStringLiteral("cancelled"), .netWeight = 40.0, .farmerId = traore});

    open();
    waitForResult();
    ASSERT_NE(dashboard(), nullptr);
    EXPECT_EQ(text(QStringLiteral("todayWeight")), QStringLiteral("100.0 kg"));
    EXPECT_EQ(text(QStringLiteral("todayCount")), QStringLiteral("1 pesees"));
    EXPECT_EQ(text(QStringLiteral("weekWeight")), QStringLiteral("300.0 kg"));
    // 100 + 200 + 1234.56 = 1534.56, shown rounded.
    EXPECT_EQ(text(QStringLiteral("monthWeight")), QStringLiteral("1534.6 kg")) << "one decimal, a point, no thousands separator";
    EXPECT_EQ(text(QStringLiteral("monthCount")), QStringLiteral("3 pesees"));
    EXPECT_EQ(text(QStringLiteral("todayAmount")), QStringLiteral("100 000 FCFA"));
    EXPECT_EQ(text(QStringLiteral("weekAmount")), QStringLiteral("200 000 FCFA"));
    EXPECT_EQ(text(QStringLiteral("monthAmount")), QStringLiteral("200 000 FCFA")) << "the third one has no price";
    EXPECT_EQ(text(QStringLiteral("pendingValue")), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("completedValue")), QStringLiteral("3"));
    EXPECT_EQ(text(QStringLiteral("cancelledValue")), QStringLiteral("1"));
    // The average is (2 + 5) / 2. The weighing without a refraction is left out; taken as 0 it
    // would bring the average down to about 2.3.
    EXPECT_EQ(text(QStringLiteral("refractionValue")), QStringLiteral("3.5%"));

    EXPECT_EQ(rows(QStringLiteral("topFarmers"), QStringLiteral("rank")), (QStringList{"1", "2"}));
    EXPECT_EQ(rows(QStringLiteral("topFarmers"), QStringLiteral("name")), (QStringList{"<b>Koné</b>", "Élodie Traoré"}));
    // The first producer has three weighings, but the one in progress does not count.
    EXPECT_EQ(rows(QStringLiteral("topFarmers"), QStringLiteral("count")), (QStringList{"2 pesees", "1 pesees"}));
    // 100 + 1234.56 = 1334.56 kg puts the first producer ahead of the second with 200.
    EXPECT_EQ(rows(QStringLiteral("topFarmers"), QStringLiteral("value")), (QStringList{"1334.6 kg", "200.0 kg"}));
    EXPECT_EQ(rows(QStringLiteral("topProducts"), QStringLiteral("name")), (QStringList{"Cacao", "Café"}));
    auto *name = dashboard()->findChild<QWidget *>(QStringLiteral("topFarmers"))->findChild<AppLabel *>(QStringLiteral("name"));
    EXPECT_EQ(name->textFormat(), Qt::PlainText) << "a producer's name is never read as markup";

    EXPECT_EQ(text(QStringLiteral("totalWeight")), QStringLiteral("1534.6 kg"));
    EXPECT_EQ(text(QStringLiteral("completedTotal")), QStringLiteral("3 pesees"));
    // 1534.56 / 3 = 511.52, shown with one decimal.
    EXPECT_EQ(text(QStringLiteral("averageWeight")), QStringLiteral("Poids moyen: 511.5 kg"));

    // The trend: today's bar last, yesterday's before it, ten days ago 20th from the end.
    QBarSet *bars = trendBars();
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 30);
    EXPECT_EQ(bars->at(29), 100.0);
    EXPECT_EQ(bars->at(28), 200.0);
    // Bars hold the unrounded weight, unlike the labels; the index is 29 minus the number of days
    // back.
    EXPECT_EQ(bars->at(19), 1234.56);
    EXPECT_EQ(bars->at(0), 0.0);
    auto *chart = dashboard()->findChild<DashboardTrendChart *>();
    // value(0) gives null when no axis is attached, and the cast then gives null too, so the
    // assertion below covers both a missing axis and one of another kind.
    auto *axis = qobject_cast<QBarCategoryAxis *>(chart->series()->attachedAxes().value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->at(29), now.date().toString(QStringLiteral("dd")));
    // Hovering a bar shows its day, net weight and count.
    Q_EMIT chart->series()->hovered(true, 29, bars);
    ASSERT_EVENTUALLY(QToolTip::isVisible(), timeout);
    EXPECT_EQ(QToolTip::text(), now.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\nPoids net: 100.0 kg\n1 pesees"));
    Q_EMIT chart->series()->hovered(false, 29, bars);
    // A tooltip can stay up for a moment after it is dismissed, so its disappearance is polled.
    ASSERT_EVENTUALLY(!QToolTip::isVisible(), timeout);
}

TEST_F(StatisticsScreenTest, AFailureShowsTheErrorAndReessayerLoadsAgain)
{
    // The bad file has to be in place before open(), because the page loads by itself.
    ASSERT_TRUE(writeNotADatabaseFile(filePath));
    open();
    waitForResult();
    ASSERT_TRUE(screen->statisticsCubit()->is<StatisticsFailure>());
    auto *error = screen->findChild<AppLabel *>(QStringLiteral("statisticsErrorText"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Erreur: "))) << error->text().toStdString();
    // Some detail must follow the prefix.
    EXPECT_GT(error->text().size(), QStringLiteral("Erreur: ").size());
    auto *retry = screen->findChild<QPushButton *>(QStringLiteral("retryStatisticsButton"));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), QStringLiteral("Reessayer"));

    // With the bad file gone, the retry starts on a fresh, empty database, hence the total of 0.0
    // kg below.
    ASSERT_TRUE(QFile::remove(filePath));
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_EVENTUALLY(screen->statisticsCubit()->is<StatisticsSuccess>(), timeout);
    ASSERT_NE(dashboard(), nullptr);
    EXPECT_EQ(text(QStringLiteral("totalWeight")), QStringLiteral("0.0 kg"));
    EXPECT_EQ(listReloads, 0) << "Reessayer reloads the dashboard only";
}

TEST_F(StatisticsScreenTest, RefreshReloadsBothTabsAndShowsAWeighingCompletedMeanwhile)
{
    addCompleted(100.0);
    open();
    waitForResult();
    EXPECT_EQ(text(QStringLiteral("totalWeight")), QStringLiteral("100.0 kg"));
    EXPECT_EQ(listReloads, 0);

    // Written while the page is already showing 100 kg; the refreshed total is 100 + 250 = 350 kg.
    addCompleted(250.0);
    clickRefresh();
    // The callback runs during the click itself, so the count needs no wait.
    EXPECT_EQ(listReloads, 1);
    // The dashboard drawn before stays a child until the event loop deletes it: wait for the new one.
    ASSERT_EVENTUALLY_EQ(text(QStringLiteral("totalWeight")), QStringLiteral("350.0 kg"), timeout);
    EXPECT_EQ(text(QStringLiteral("todayCount")), QStringLiteral("2 pesees"));

    clickRefresh();
    EXPECT_EQ(listReloads, 2);
    ASSERT_EVENTUALLY(screen->statisticsCubit()->is<StatisticsSuccess>(), timeout);
}

TEST_F(StatisticsScreenTest, ThePageHasItsTitleTwoTabsAndOpensOnTheDashboard)
{
    open();
    auto *tabs = screen->findChild<QTabWidget *>(QStringLiteral("statisticsTabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Tableau de bord"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Liste des pesees"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The widget given to the page is itself the second tab, not a copy or a wrapper.
    EXPECT_EQ(tabs->widget(1)->objectName(), QStringLiteral("listTab"));
    EXPECT_EQ(screen->findChild<AppLabel *>(QStringLiteral("statisticsTitle"))->text(), QStringLiteral("Statistiques"));
    EXPECT_EQ(screen->findChild<QToolButton *>(QStringLiteral("refreshStatisticsButton"))->toolTip(), QStringLiteral("Actualiser"));
    // The first load must be over before the tabs are switched, or the state checked afterwards
    // could still be that of the load.
    waitForResult();

    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(screen->statisticsCubit()->is<StatisticsSuccess>()) << "switching tabs does not reload";
    EXPECT_EQ(listReloads, 0);
}

TEST_F(StatisticsScreenTest, TheStatisticsMenuEntryOpensThisPageWhichLoadsAtOnce)
{
    // The registry builds the page here, with the real list tab instead of the bare widget. The
    // page has no parent, so the pointer owns it and destroys it before TearDown() resets the
    // locator.
    std::unique_ptr<QWidget> page(AppPageRegistry::instance().build(AppPage::statistics));
    auto *statistics = qobject_cast<StatisticsScreen *>(page.get());
    ASSERT_NE(statistics, nullptr);
    // The page is never shown or refreshed, so success can only come from a load it started
    // itself.
    ASSERT_EVENTUALLY(statistics->statisticsCubit()->is<StatisticsSuccess>(), timeout);
    auto *list = statistics->findChild<WeighingsListTab *>();
    ASSERT_NE(list, nullptr);
    // The list loads as well, although its tab is not the current one.
    ASSERT_EVENTUALLY(list->cubit()->is<WeighingsListSuccess>(), timeout);
}
