// Cancelling a weighing from its card in the weighings list, driven through the real widgets over
// a real database file: the card's context menu, the reason, the confirmation, then the card, the
// row and the journal as they stand afterwards.
#include "statistics_fixture.h"

#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/statistics/domain/services/i_weighings_exporter.h"
#include "features/statistics/presentation/weighings_list_tab.h"
#include "features/statistics/presentation/widgets/weighings_list_model.h"
#include "features/weighings/presentation/widgets/void_reason_dialog.h"

#include "../database/raw_database_file.h"
#include "support/blocking_wait.h"
#include "support/eventually.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

constexpr int voidTimeoutMs = 10000;
// Colour expected of the status stripe once a weighing is cancelled; it is compared exactly with a
// painted pixel.
const QColor cancelledRed(0xD3, 0x2F, 0x2F);

// Each test starts with one completed weighing and one user in the file, then opens the tab under
// a chosen role. The user's id is what the journal is expected to record.
class WeighingsListVoidTest : public StatisticsFixture {
protected:
    void SetUp() override
    {
        wireStatisticsPage();
        chefId = blockingWait(database->insertUser(
            {.username = QStringLiteral("chef"), .passwordHash = QStringLiteral("h"), .role = QStringLiteral("admin")}));
        // The figures agree with each other: 1500 - 500 = 1000 kg net, weighed two hours and one
        // hour before the clock's time.
        WeighingsCompanion completed;
        completed.weighingCode = QStringLiteral("C-1");
        completed.status = QStringLiteral("completed");
        completed.weighingDate1 = clock->now().addSecs(-7200);
        completed.weight1 = 1500.0;
        completed.weighingDate2 = clock->now().addSecs(-3600);
        completed.weight2 = 500.0;
        completed.netWeight = 1000.0;
        weighingId = blockingWait(database->insertWeighing(completed));
    }
    void TearDown() override
    {
        // The tab goes before the locator that supplied its cubits and services.
        tab.reset();
        sl.reset();
    }

    // Opens the tab as the given role and returns once the single card has its data. It can be
    // called again within a test: the new tab replaces the previous one, along with any dialog
    // that one still had open. Callers wrap it in ASSERT_NO_FATAL_FAILURE, because a failed
    // assertion in here would otherwise not stop them.
    void openTab(UserRole role)
    {
        tab = std::make_unique<WeighingsListTab>(WeighingsListTab::Services{
            sl.get<WeighingsListCubit>(), sl.get<IWeighingsExporter>(), sl.get<GetFilteredWeighingsUseCase>(), clock});
        // The role comes from the caller, while the user id stays the same whatever the role.
        tab->enableVoid(sl.get<VoidWeighingCubit>(), {chefId, role});
        tab->resize(1100, 700);
        tab->show();
        tab->reload();
        // A row can be counted before its weighing is available, so the wait asks for both.
        ASSERT_EVENTUALLY(tab->cubit()->is<WeighingsListSuccess>() && tab->model()->rowCount() == 1
                              && tab->model()->weighingAt(0) != nullptr,
                          voidTimeoutMs);
        // openCardMenu() and cardStripeColour() use the list without checking it, so it is checked
        // here.
        ASSERT_NE(cards(), nullptr);
    }

    // The list of cards now shown: a reload builds a new one.
    QListView *cards() const
    {
        // Lists from before a reload may still be children of the tab; only a visible one is of
        // use.
        for (QListView *list : tab->findChildren<QListView *>(QStringLiteral("weighingsList"))) {
            if (list->isVisible()) {
                return list;
            }
        }
        return nullptr;
    }

    // A right click on the first card, as the mouse sends it; the menu it opens, if any.
    QMenu *openCardMenu()
    {
        QListView *list = cards();
        // The card's rectangle is in viewport coordinates, so the event goes to the viewport, with
        // the same point converted for the screen position.
        const QPoint onCard = list->visualRect(tab->model()->index(0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, onCard, list->viewport()->mapToGlobal(onCard));
        // Delivered at once, without the event queue, so a menu that opens is already visible when
        // the search below starts.
        QApplication::sendEvent(list->viewport(), &event);
        for (QMenu *menu : tab->findChildren<QMenu *>()) {
            if (menu->isVisible()) {
                return menu;
            }
        }
        // No visible menu means that cancelling is not offered, which the tests check for.
        return nullptr;
    }

    QString cardText(int role) const { return tab->model()->index(0).data(role).toString(); }

    // The colour of the status stripe painted down the left of the first card.
    QColor cardStripeColour() const
    {
        QListView *list = cards();
        const QRect card = list->visualRect(tab->model()->index(0));
        // Ten pixels in from the card's left edge, at mid-height, lies on the stripe.
        return list->viewport()->grab().toImage().pixelColor(card.left() + 10, card.center().y());
    }

    qint64 chefId = 0;
    qint64 weighingId = 0;
    std::unique_ptr<WeighingsListTab> tab;
};

} // namespace

TEST_F(WeighingsListVoidTest, anAdministratorCancelsACompletedWeighingFromItsCard)
{
    ASSERT_NO_FATAL_FAILURE(openTab(UserRole::admin));
    EXPECT_EQ(cardText(WeighingsListModel::StatusLabelRole), QStringLiteral("Terminee"));

    QMenu *menu = openCardMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Annuler la pesee"));
    // Triggering the action from code does not close the menu, so it is closed by hand; left open,
    // it would be found again by the last check of this test.
    menu->actions().at(0)->trigger();
    menu->close();

    auto *reason = tab->findChild<VoidReasonDialog *>();
    ASSERT_NE(reason, nullptr);
    QTest::keyClicks(reason->findChild<QLineEdit *>(QStringLiteral("voidReasonInput")), QStringLiteral("Double saisie"));
    QTest::mouseClick(reason->findChild<QPushButton *>(QStringLiteral("voidReasonNext")), Qt::LeftButton);
    auto *confirmation = tab->findChild<QDialog *>(QStringLiteral("voidConfirmation"));
    ASSERT_NE(confirmation, nullptr);
    // Accepts the dialog directly instead of clicking one of its buttons.
    confirmation->accept();

    // During the reload the list and the weighing can both be missing for a moment, so each is
    // checked before the status is read.
    ASSERT_EVENTUALLY(cards() && tab->model()->weighingAt(0) && tab->model()->weighingAt(0)->status == WeighingStatus::cancelled,
                      voidTimeoutMs);
    EXPECT_EQ(cardText(WeighingsListModel::StatusLabelRole), QStringLiteral("Annulee"));
    EXPECT_EQ(cardStripeColour(), cancelledRed);

    // Reads the file through a separate connection, so the checks rest on what was stored and not
    // on the tab's model.
    RawDatabaseFile file(filePath);
    EXPECT_EQ(file.rows(QStringLiteral("SELECT status, cancellation_reason FROM weighings")),
              (std::vector<QVariantList>{{"cancelled", "Double saisie"}}));
    // Only the newest journal entry is compared, whatever earlier ones exist.
    EXPECT_EQ(file.rows(QStringLiteral("SELECT weighing_id, kind, reason, user_id FROM weighing_journal ORDER BY id DESC LIMIT 1")),
              (std::vector<QVariantList>{{weighingId, "void", "Double saisie", chefId}}));

    EXPECT_EQ(openCardMenu(), nullptr) << "a cancelled weighing cannot be cancelled again";
}

TEST_F(WeighingsListVoidTest, onlyAdministratorsAreOfferedTheCancellation)
{
    const struct {
        UserRole role;
        bool offered;
    } cases[] = {{UserRole::operator_, false}, {UserRole::admin, true}, {UserRole::superAdmin, true}};
    for (const auto &user : cases) {
        SCOPED_TRACE(int(user.role));
        ASSERT_NO_FATAL_FAILURE(openTab(user.role));
        EXPECT_EQ(openCardMenu() != nullptr, user.offered);
        // Asks for the cancellation without going through the menu: the role must be refused here
        // too, not merely left without a menu entry.
        tab->askVoid(0);
        EXPECT_EQ(tab->findChild<VoidReasonDialog *>() != nullptr, user.offered);
    }
    // The dialogs were opened but never answered, so the weighing must still be completed.
    RawDatabaseFile file(filePath);
    EXPECT_EQ(file.scalar(QStringLiteral("SELECT status FROM weighings")), QVariant(QStringLiteral("completed")));
}
