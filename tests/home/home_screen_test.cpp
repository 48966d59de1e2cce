/*
 * Opens HomeScreen on a real database and reads it back through the object names of its labels and
 * buttons. Tests prepare rows, the clock or the company record first, then call openScreen(),
 * which builds a screen with its own HomeCubit and waits until the load succeeds or fails. The
 * quick actions are checked through the shared AppMenuCubit, which records the menu entry a click
 * selects. The last test adds an IntegrityBanner and follows its line as the file changes. A later
 * openScreen() in the same test replaces the screen but keeps the database, the clock and the
 * menu.
 */
#include "home_fixture.h"

#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/common/app_menu_state/app_menu_items.h"
#include "core/dependencies/service_locator.h"
#include "features/home/presentation/home_screen.h"
#include "features/integrity/presentation/integrity_banner.h"

#include "../database/raw_database_file.h"
#include "support/eventually.h"
#include "support/plain_text.h"

#include <QCoro/QCoroTask>

#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <QTest>

namespace {

class HomeScreenTest : public HomeFixture {
protected:
    void TearDown() override
    {
        // The screen goes first, while the services it was built from are still registered; the
        // base class then empties the locator.
        screen.reset();
        HomeFixture::TearDown();
    }

    void openScreen(UserRole role = UserRole::admin, QWidget *integrityBanner = nullptr)
    {
        // The new screen is built before the assignment destroys the one it replaces, so a test
        // can reopen the page as often as it needs.
        screen = std::make_unique<HomeScreen>(HomeScreen::Parts{sl.get<HomeCubit>(), clock, menu, getMenuItemsForRole(role), integrityBanner});
        screen->resize(1280, 900);
        screen->show();
        // Nothing here starts the load, so the screen must do it itself. Failure ends the wait as
        // well, which lets the error tests use this helper.
        ASSERT_EVENTUALLY(screen->homeCubit()->is<HomeSuccess>() || screen->homeCubit()->is<HomeFailure>(), timeout);
        // Handles the events still queued after the load, so that the widgets are up to date when
        // a test reads them.
        QCoreApplication::processEvents();
    }

    QLabel *label(const QString &name, QWidget *within = nullptr) const
    {
        // The cards reuse the same names for their inner labels, so a search for one of those must
        // be confined to its card by `within`.
        return (within ? within : screen.get())->findChild<QLabel *>(name);
    }
    QString text(const QString &name) const
    {
        QLabel *found = label(name);
        // The marker tells a label that does not exist from one whose text is empty, a difference
        // the company name tests depend on.
        return found ? found->text() : QStringLiteral("<none>");
    }
    // Value, label and sub-label of a summary card.
    QStringList card(const QString &name) const
    {
        QWidget *found = screen->findChild<QWidget *>(name);
        // An absent card gives an empty list, which fails the comparison with the expected texts.
        if (!found) {
            return {};
        }
        return {label(QStringLiteral("cardValue"), found)->text(), label(QStringLiteral("cardLabel"), found)->text(),
                label(QStringLiteral("cardSubLabel"), found)->text()};
    }
    QStringList texts(const QString &name) const
    {
        QStringList all;
        // Hidden or repeated labels are not filtered out: the result has one text per label found,
        // and the tests expect them in the order of the rows on screen.
        for (QLabel *found : screen->findChildren<QLabel *>(name)) {
            all << found->text();
        }
        return all;
    }
    QAbstractButton *button(const QString &name) const { return screen->findChild<QAbstractButton *>(name); }

    // A weighing given its first weight, captured from the scale or typed by hand (the journal's
    // source), then completed with its second weight.
    qint64 weighFirst(const QString &code, const QDateTime &at, double kilograms, const QString &source)
    {
        WeighingsCompanion weighing;
        weighing.weighingCode = code;
        weighing.status = QStringLiteral("in_progress");
        weighing.weighingDate1 = std::optional<QDateTime>(at);
        weighing.weight1 = std::optional<double>(kilograms);
        // The note travels with the row, so the weighing and its journal event are recorded by one
        // call. The fixture's insertWeighing() passes no such note. The returned id is what
        // weighSecond() needs.
        return QCoro::waitFor(database->insertWeighing(weighing, {WeighingJournalNote::firstWeight, kilograms, source}));
    }
    void weighSecond(qint64 id, const QDateTime &at, double kilograms, double net, const QString &source)
    {
        WeighingsCompanion weighing;
        weighing.id = id;
        weighing.status = QStringLiteral("completed");
        weighing.weighingDate2 = std::optional<QDateTime>(at);
        weighing.weight2 = std::optional<double>(kilograms);
        // The net weight is taken from the caller, not worked out from the two weights, so a test
        // must pass figures that agree, such as 1500.0 - 1100.0 = 400.0.
        weighing.netWeight = std::optional<double>(net);
        ASSERT_TRUE(QCoro::waitFor(database->completeWeighing(weighing, {WeighingJournalNote::secondWeight, kilograms, source})));
    }

    // One menu serves all the screens of a test, so a selection made on one screen is still there
    // after the next opens.
    std::shared_ptr<AppMenuCubit> menu = std::make_shared<AppMenuCubit>();
    std::unique_ptr<HomeScreen> screen;
};

} // namespace

TEST_F(HomeScreenTest, withNoWeighingTheCardsReadZeroAndBothBoxesSayThereIsNothing)
{
    openScreen();
    EXPECT_EQ(card(QStringLiteral("completedCard")), (QStringList{"0", "Pesees terminees", "0.0 kg"}));
    EXPECT_EQ(card(QStringLiteral("pendingCard")), (QStringList{"0", "En attente", "a completer"}));
    // With no weighing there is nothing to divide by, so the card shows a dash where an average
    // would stand.
    EXPECT_EQ(card(QStringLiteral("averageCard")), (QStringList{"-", "Poids moyen", "par pesee"}));
    EXPECT_EQ(card(QStringLiteral("productsCard")), (QStringList{"0", "Produits", "differents"}));
    EXPECT_EQ(text(QStringLiteral("pendingBadge")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("pendingEmpty")), QStringLiteral("Aucune pesee en attente"));
    EXPECT_EQ(text(QStringLiteral("recentEmpty")), QStringLiteral("Aucune pesee recente"));
    EXPECT_TRUE(texts(QStringLiteral("recentCell")).isEmpty());
}

TEST_F(HomeScreenTest, showsTheDaysFiguresThePendingWeighingsAndTheLastCompletedOnes)
{
    // The farmer's name contains markup, to check further down that the table shows it literally
    // and does not render it.
    const qint64 farmer = insertFarmer(markupFromOutside);
    const qint64 cacao = insertProduct(QStringLiteral("Cacao"));
    insertWeighing({QStringLiteral("20261214-0001"), QStringLiteral("completed"), today0800, 1200.0, today0800.addSecs(600), 100.0, farmer, cacao});
    insertWeighing({QStringLiteral("20261214-0002"), QStringLiteral("completed"), today0800, 1200.0, today0800.addSecs(1200), 250.4});
    // One minute before midnight puts this weighing in the recent list but outside the day's
    // figures; counted, it would raise the total from 350.4 to 1584.9 kg.
    insertWeighing({QStringLiteral("20261213-0009"), QStringLiteral("completed"), today0800.addDays(-1), 3000.0,
                    QDateTime(monday.date().addDays(-1), QTime(23, 59)), 1234.5});
    insertPending(7, today0800);
    openScreen();

    // Leaves out the middle entry, the card's label, and keeps the value and the sub-label.
    EXPECT_EQ(card(QStringLiteral("completedCard")).mid(0, 1) + card(QStringLiteral("completedCard")).mid(2),
              (QStringList{"2", "350.4 kg"}));
    EXPECT_EQ(card(QStringLiteral("pendingCard")).first(), QStringLiteral("7"));
    // The average covers the two weighings completed today: 350.4 / 2 = 175.2.
    EXPECT_EQ(card(QStringLiteral("averageCard")).first(), QStringLiteral("175.2 kg"));
    // The second weighing of the day has no product, so Cacao is the one name to count.
    EXPECT_EQ(card(QStringLiteral("productsCard")).first(), QStringLiteral("1"));

    EXPECT_EQ(text(QStringLiteral("pendingBadge")), QStringLiteral("7"));
    EXPECT_EQ(texts(QStringLiteral("pendingCode")), (QStringList{"P-7", "P-6", "P-5", "P-4", "P-3"}));
    // insertPending() sets neither farmer nor product, and each missing name is shown as a dash.
    EXPECT_EQ(texts(QStringLiteral("pendingNames")).first(), QStringLiteral("- • -"));
    EXPECT_EQ(texts(QStringLiteral("pendingWeight")).first(), QStringLiteral("1000.0 kg"));
    // P-7 heads the list, weighed six minutes after P-1 at 08:00.
    EXPECT_EQ(texts(QStringLiteral("pendingDate")).first(), QStringLiteral("14/12 08:06"));
    // Seven are pending and five are listed, which leaves two for this line.
    EXPECT_EQ(text(QStringLiteral("pendingMore")), QStringLiteral("+ 2 autres en attente"));

    EXPECT_EQ(texts(QStringLiteral("recentHeader")), (QStringList{"Code", "Date", "Client", "Produit", "Poids net"}));
    EXPECT_EQ(texts(QStringLiteral("recentCell")),
              (QStringList{"20261214-0002", "14/12 08:20", "-", "-", "250.4 kg",                           //
                           "20261214-0001", "14/12 08:10", markupFromOutside, "Cacao", "100.0 kg",          //
                           "20261213-0009", "13/12 23:59", "-", "-", "1234.5 kg"}));
    for (QLabel *cell : screen->findChildren<QLabel *>(QStringLiteral("recentCell"))) {
        // The text alone could match even if the label rendered it as rich text, so the cell with
        // the farmer's name also goes through showsAsWritten().
        if (cell->text() == markupFromOutside) {
            EXPECT_TRUE(showsAsWritten(cell, markupFromOutside));
        }
    }
}

TEST_F(HomeScreenTest, marksTheWeightsTypedByHandAsTheWeighingsListDoes)
{
    const QString &scale = WeighingJournalNote::scale;
    const QString &manual = WeighingJournalNote::manual;
    weighFirst(QStringLiteral("P-MANUEL"), today0800, 1250.5, manual);
    // Weighed a minute after P-MANUEL, so it comes first in the list although it is inserted
    // second.
    weighFirst(QStringLiteral("P-BALANCE"), today0800.addSecs(60), 1000.0, scale);
    // The net weight follows from both weights: it is marked when either was typed.
    const struct {
        const char *code;
        const QString &first;
        const QString &second;
    } completed[] = {{"C-BALANCE", scale, scale}, {"C-MANUEL-2", scale, manual}, {"C-MANUEL-1", manual, scale}};
    int minutes = 0;
    for (const auto &weighing : completed) {
        const qint64 id = weighFirst(QString::fromUtf8(weighing.code), today0800, 1500.0, weighing.first);
        // The completions fall at 09:01, 09:02 and 09:03, so the recent list shows them in the
        // reverse of this order. A fatal assertion inside weighSecond() leaves just that function;
        // the wrapper is what stops the test.
        ASSERT_NO_FATAL_FAILURE(weighSecond(id, today0800.addSecs(3600 + 60 * ++minutes), 1100.0, 400.0, weighing.second));
    }
    openScreen();

    EXPECT_EQ(texts(QStringLiteral("pendingCode")), (QStringList{"P-BALANCE", "P-MANUEL"}));
    EXPECT_EQ(texts(QStringLiteral("pendingWeight")), (QStringList{"1000.0 kg", "1250.5 kg (manuel)"}));
    const QStringList cells = texts(QStringLiteral("recentCell"));
    QStringList codeAndNet;
    // The cells come as one flat list with five to a row: the code is at `row` and the net weight
    // at `row + 4`. Three weighings give 15 cells, so the loop visits 0, 5 and 10.
    for (qsizetype row = 0; row + 4 < cells.size(); row += 5) {
        codeAndNet << cells.at(row) + QStringLiteral(": ") + cells.at(row + 4);
    }
    EXPECT_EQ(codeAndNet, (QStringList{"C-MANUEL-1: 400.0 kg (manuel)", "C-MANUEL-2: 400.0 kg (manuel)", "C-BALANCE: 400.0 kg"}));
}

TEST_F(HomeScreenTest, greetsByTheHourAndWritesTheDateInFrenchWhateverTheSystemLocale)
{
    // Keeps the current default locale, which is global to the process and is put back at the end
    // for the tests that follow.
    const QLocale before;
    // With an English default, a date written in the default locale would read "Monday" and fail
    // the check on "lundi".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        QTime time;
        const char *greeting;
    } cases[] = {{QTime(11, 59), "Bonjour !"}, {QTime(12, 0), "Bon apres-midi !"}, {QTime(18, 0), "Bonsoir !"}, {QTime(0, 0), "Bonjour !"}};
    for (const auto &hour : cases) {
        SCOPED_TRACE(hour.greeting);
        // The clock is set before the screen opens, so the new page is built at that hour. The day
        // stays the same, which is why one expected date serves all the cases, midnight included.
        clock->set(QDateTime(monday.date(), hour.time));
        openScreen();
        EXPECT_EQ(text(QStringLiteral("homeGreeting")), QString::fromUtf8(hour.greeting));
        EXPECT_EQ(text(QStringLiteral("homeTime")), hour.time.toString(QStringLiteral("HH:mm")));
        EXPECT_EQ(text(QStringLiteral("homeDate")), QStringLiteral("lundi 14 décembre 2026"));
        // No company record has been saved in this test, so the application's own name is shown.
        EXPECT_EQ(text(QStringLiteral("homeCompanyName")), QStringLiteral("Tarvelo"));
    }
    QLocale::setDefault(before);
}

TEST_F(HomeScreenTest, showsTheCompanyNameAsWrittenEvenEmpty)
{
    saveCompanyName(markupFromOutside);
    openScreen();
    EXPECT_TRUE(showsAsWritten(label(QStringLiteral("homeCompanyName")), markupFromOutside));

    // The record still exists but its name is empty, which must not be treated like having no
    // record.
    saveCompanyName(QString());
    openScreen();
    EXPECT_EQ(text(QStringLiteral("homeCompanyName")), QString()) << "an empty name is an empty line, not Tarvelo";
    EXPECT_TRUE(label(QStringLiteral("homeCompanyName"))->isVisible());
}

TEST_F(HomeScreenTest, aFailureToReadTheCompanyRecordShowsTarvelo)
{
    // A name is saved before the table is dropped, so "Tarvelo" here results from the failed
    // reading and not from a record that was never there.
    saveCompanyName(QStringLiteral("Coop Daloa"));
    RawDatabaseFile(filePath()).execute(QStringLiteral("DROP TABLE company_settings"));
    openScreen();
    EXPECT_EQ(text(QStringLiteral("homeCompanyName")), QStringLiteral("Tarvelo"));
}

TEST_F(HomeScreenTest, aFailureToReadTheWeighingsOffersReessayerWhichLoadsAgain)
{
    insertPending(1, today0800);
    RawDatabaseFile raw(filePath());
    // Without its table the weighings cannot be read, and the load that openScreen() waits for
    // ends in HomeFailure.
    raw.execute(QStringLiteral("ALTER TABLE weighings RENAME TO weighings_away"));
    openScreen();
    ASSERT_TRUE(text(QStringLiteral("homeErrorText")).startsWith(QStringLiteral("Erreur: "))) << text(QStringLiteral("homeErrorText")).toStdString();
    EXPECT_TRUE(showsAsWritten(label(QStringLiteral("homeErrorText")), text(QStringLiteral("homeErrorText"))));
    ASSERT_NE(button(QStringLiteral("homeRetryButton")), nullptr);
    EXPECT_EQ(button(QStringLiteral("homeRetryButton"))->text(), QStringLiteral("Reessayer"));

    // The table must be back before the click, because the retry reads the file again.
    raw.execute(QStringLiteral("ALTER TABLE weighings_away RENAME TO weighings"));
    QTest::mouseClick(button(QStringLiteral("homeRetryButton")), Qt::LeftButton);
    ASSERT_EVENTUALLY(screen->homeCubit()->is<HomeSuccess>(), timeout);
    // The state is waited for first and the label separately, since the page may show the new
    // figures slightly after the cubit has them.
    ASSERT_EVENTUALLY(text(QStringLiteral("pendingBadge")) == QStringLiteral("1"), timeout);
}

TEST_F(HomeScreenTest, theQuickActionsSelectTheirMenuEntriesWhenTheRoleHasThem)
{
    const struct {
        const char *action;
        const char *entry;
    } cases[] = {{"newWeighingAction", "Effectuer pesée"}, {"addClientAction", "Clients"}, {"statisticsAction", "Statistiques"}};
    for (const auto &shortcut : cases) {
        SCOPED_TRACE(shortcut.action);
        // The menu keeps the entry chosen in the previous round, but the three expected titles
        // differ, so a click that did nothing would fail the title check below.
        openScreen(UserRole::admin);
        QAbstractButton *action = button(QString::fromUtf8(shortcut.action));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        QTest::mouseClick(action, Qt::LeftButton);
        ASSERT_TRUE(menu->is<AppMenuChanged>());
        EXPECT_EQ(menu->as<AppMenuChanged>()->item.title, QString::fromUtf8(shortcut.entry));
    }
}

TEST_F(HomeScreenTest, anOperatorCannotUseTheActionOfAnEntryTheRoleLacks)
{
    openScreen(UserRole::operator_);
    QAbstractButton *addClient = button(QStringLiteral("addClientAction"));
    ASSERT_NE(addClient, nullptr);
    EXPECT_FALSE(addClient->isEnabled());
    // Qt does not deliver mouse clicks to a disabled button, so the menu must still be in its
    // initial state.
    QTest::mouseClick(addClient, Qt::LeftButton);
    EXPECT_TRUE(menu->is<AppMenuInitial>()) << "Clients is not an operator's entry";

    // The same screen still accepts an action whose entry the operator has, so the restriction
    // applies to each action separately.
    QTest::mouseClick(button(QStringLiteral("statisticsAction")), Qt::LeftButton);
    ASSERT_TRUE(menu->is<AppMenuChanged>());
    EXPECT_EQ(menu->as<AppMenuChanged>()->item.title, QStringLiteral("Statistiques"));
}

// The integrity line's verification is one for the process, as the page's is: each time the page
// is built (the next log-in, or back to "Accueil"), a file changed since shows its counts of now.
TEST_F(HomeScreenTest, theIntegrityLineCountsTheWeighingsOfTheFileAsItIsWhenThePageShows)
{
    const auto integrityLine = [this] { return text(QStringLiteral("integrityBannerText")); };
    // Each opening creates a new banner, while the IntegrityCubit behind it comes from the locator
    // and can carry its last result over from one page to the next.
    const auto openWithIntegrityLine = [this] { openScreen(UserRole::admin, new IntegrityBanner(sl.get<IntegrityCubit>())); };
    openWithIntegrityLine();
    ASSERT_EVENTUALLY_EQ(integrityLine(), QStringLiteral("Integrite verifiee: 0 pesee(s), journal intact"), timeout);

    const qint64 first = weighFirst(QStringLiteral("T-1"), today0800, 1200, QStringLiteral("scale"));
    // This completes T-1 and adds no row, so with T-2 the line counts two weighings although three
    // weights were recorded.
    weighSecond(first, today0800.addSecs(600), 200, 1000, QStringLiteral("scale"));
    weighFirst(QStringLiteral("T-2"), today0800.addSecs(900), 800, QStringLiteral("scale"));
    openWithIntegrityLine();
    ASSERT_EVENTUALLY_EQ(integrityLine(), QStringLiteral("Integrite verifiee: 2 pesee(s), journal intact"), timeout);

    // Nothing changed: the last verification stands, with no new one (one would be over before
    // the page has read its figures, so each start of one is counted).
    int verificationsStarted = 0;
    const std::shared_ptr<IntegrityCubit> integrity = sl.get<IntegrityCubit>();
    QObject watcher;
    // Tying the connection to `watcher` ends it when the test returns. The watcher is declared
    // after the counter and the cubit, so it is destroyed before the variables the lambda refers
    // to.
    QObject::connect(integrity.get(), &CubitBase::stateChanged, &watcher, [&] { verificationsStarted += integrity->is<IntegrityChecking>() ? 1 : 0; });
    openWithIntegrityLine();
    // Compared at once, without waiting, because the earlier result should already be on display.
    EXPECT_EQ(integrityLine(), QStringLiteral("Integrite verifiee: 2 pesee(s), journal intact"));
    EXPECT_TRUE(integrity->is<IntegrityChecked>());
    EXPECT_EQ(verificationsStarted, 0);

    // Another program adds a weighing without its journal event.
    {
        // The inner scope ends this outside access to the file before the page is opened again.
        RawDatabaseFile outside(filePath());
        outside.execute(QStringLiteral("INSERT INTO weighings (weighing_code, status) VALUES ('X-1', 'in_progress')"));
    }
    openWithIntegrityLine();
    // T-1 and T-2 were recorded with their journal events, so X-1 is the one weighing reported.
    ASSERT_EVENTUALLY_EQ(integrityLine(), QStringLiteral("Integrite: 1 pesee(s) modifiee(s) hors de Tarvelo"), timeout);
}
