/*
 * Opens the list of weighings that wait for a second weight and checks its rows, its count and the
 * weighing a row's button hands on. Rows are written straight to the database, the list loads them
 * through its cubit, and the tests read them back from the table model and the widgets set in its
 * cells. A row added after a load stays out of sight until the next one, so the order of insert,
 * load and check matters.
 */
#include "weighing_forms_fixture.h"

#include "core/dependencies/service_locator.h"
#include "features/weighings/presentation/pending_weighings_list.h"
#include "features/weighings/presentation/pending_weighings_table_model.h"

#include "support/eventually.h"
#include "support/plain_text.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

class PendingWeighingsListTest : public WeighingFormsFixture {
protected:
    void TearDown() override
    {
        // The list goes before the base class clears up, because it was built on a cubit from the
        // locator.
        list.reset();
        WeighingFormsFixture::TearDown();
    }

    // Rows meant for the first load have to be inserted before this call. It asks for no load
    // itself and waits for the one that opening the list brings about.
    void openList()
    {
        list = std::make_unique<PendingWeighingsList>(sl.get<GetPendingWeighingsCubit>());
        list->resize(1000, 600);
        list->show();
        ASSERT_EVENTUALLY(list->getPendingWeighingsCubit()->is<GetPendingWeighingsSuccess>(), timeout);
    }

    QTableView *table() const { return list->findChild<QTableView *>(QStringLiteral("pendingWeighingsTable")); }
    QString cell(int row, PendingWeighingsTableModel::Column column) const { return table()->model()->index(row, column).data().toString(); }
    QLabel *label(const QString &name) const { return list->findChild<QLabel *>(name); }
    // The button is not model data but part of a widget set on the actions cell; null means that
    // the row has no such widget or button.
    QAbstractButton *secondWeighingButton(int row) const
    {
        QWidget *actions = table()->indexWidget(table()->model()->index(row, PendingWeighingsTableModel::ActionsColumn));
        return actions ? actions->findChild<QAbstractButton *>(QStringLiteral("secondWeighingButton")) : nullptr;
    }

    std::unique_ptr<PendingWeighingsList> list;
};

} // namespace

TEST_F(PendingWeighingsListTest, CountsAndShowsTheWeighingsWaitingForTheirSecondWeight)
{
    const qint64 farmer = insertFarmer(markupFromOutside);
    insertPending(QStringLiteral("20261215-0001"), 1250.5, 5.0, farmer);
    insertPending(QStringLiteral("20261215-0002"), std::nullopt);
    insertPending(QStringLiteral("20261215-0003"), 900.0, std::nullopt, std::nullopt, QStringLiteral("completed"));
    insertPending(QStringLiteral("20261215-0004"), 410.56);
    openList();

    // Checks the model's consistency while the test uses it; in this mode a breach is logged as a
    // warning and does not fail the test.
    QAbstractItemModelTester tester(table()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_TRUE(showsAsWritten(label(QStringLiteral("pendingWeighingsCount")), QStringLiteral("Pesees en attente (2)")));
    ASSERT_EQ(table()->model()->rowCount(), 2) << "no first weight or completed: not waiting";
    // Two of the four rows remain. A missing client or product shows as a dash, and 410.56 is
    // rounded to 410.6 kg.
    const QStringList expected[] = {
        {QStringLiteral("20261215-0001"), markupFromOutside, QStringLiteral("-"), QStringLiteral("1250.5 kg"), QStringLiteral("15/12 08:05")},
        {QStringLiteral("20261215-0004"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("410.6 kg"), QStringLiteral("15/12 08:05")},
    };
    for (int row = 0; row < 2; ++row) {
        QStringList texts;
        // Stops before the actions column, which holds a widget and not text.
        for (int column = 0; column < PendingWeighingsTableModel::ActionsColumn; ++column) {
            texts << cell(row, PendingWeighingsTableModel::Column(column));
        }
        EXPECT_EQ(texts, expected[row]);
        ASSERT_NE(secondWeighingButton(row), nullptr);
        EXPECT_EQ(secondWeighingButton(row)->text(), QStringLiteral("2eme Pesee"));
    }
    QStringList titles;
    for (int column = 0; column < PendingWeighingsTableModel::ColumnCount; ++column) {
        titles << table()->model()->headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Code"), QStringLiteral("Client"), QStringLiteral("Produit"), QStringLiteral("Poids 1"),
                                   QStringLiteral("Date"), QStringLiteral("Actions")}));
}

TEST_F(PendingWeighingsListTest, SecondWeighingButtonGivesItsRowsWeighing)
{
    insertPending(QStringLiteral("A"), 100.0);
    const qint64 second = insertPending(QStringLiteral("B"), 200.0, 2.0);
    openList();
    std::optional<WeighingEntity> requested;
    QObject::connect(list.get(), &PendingWeighingsList::secondWeighingRequested, list.get(),
                     [&](const WeighingEntity &weighing) { requested = weighing; });
    ASSERT_NE(secondWeighingButton(1), nullptr);
    QTest::mouseClick(secondWeighingButton(1), Qt::LeftButton);
    ASSERT_TRUE(requested.has_value());
    // Compares the whole entity with the stored row, so the button in row 1 must give B with all
    // its fields and not the weighing of row 0.
    EXPECT_EQ(*requested, stored(second));
}

TEST_F(PendingWeighingsListTest, EmptyListSaysSoAndRefreshShowsANewWeighing)
{
    openList();
    EXPECT_TRUE(showsAsWritten(label(QStringLiteral("pendingWeighingsEmptyText")), QStringLiteral("Aucune pesee en attente")));
    EXPECT_FALSE(label(QStringLiteral("pendingWeighingsCount"))->isVisible());

    insertPending(QStringLiteral("A"), 100.0);
    auto *refresh = list->findChild<QAbstractButton *>(QStringLiteral("refreshPendingWeighingsButton"));
    ASSERT_NE(refresh, nullptr);
    // The heading and its refresh button come with the rows; the screen reloads an empty list.
    list->getPendingWeighingsCubit()->call();
    // The first load already left the cubit in its success state, so the wait is on the row count,
    // which shows that the new load is in.
    ASSERT_EVENTUALLY(table()->model()->rowCount() == 1, timeout);
    EXPECT_TRUE(label(QStringLiteral("pendingWeighingsCount"))->isVisible());
    EXPECT_EQ(label(QStringLiteral("pendingWeighingsCount"))->text(), QStringLiteral("Pesees en attente (1)"));

    insertPending(QStringLiteral("B"), 200.0);
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_EVENTUALLY(table()->model()->rowCount() == 2, timeout);
    EXPECT_EQ(label(QStringLiteral("pendingWeighingsCount"))->text(), QStringLiteral("Pesees en attente (2)"));
}
