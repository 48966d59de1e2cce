/*
 * Checks the table model on its own, without a view or a database: entities go in through
 * setContainers and come back cell by cell through data(). The first test covers number format,
 * marks, tooltips, colours and titles while a model tester watches the same model as it is filled
 * and emptied. The second makes sure that text from outside is neither escaped nor cut.
 */
#include "features/weighing_containers/presentation/weighing_containers_table_model.h"

#include "support/plain_text.h"

#include <QAbstractItemModelTester>
#include <QBrush>

#include <gtest/gtest.h>

namespace {

using Model = WeighingContainersTableModel;

// All entities get the same id, which does no harm here because cells are addressed by row
// position.
WeighingContainerEntity container(const QString &name, double tare, std::optional<QString> description, bool active)
{
    WeighingContainerEntity entity;
    entity.id = 1;
    entity.name = name;
    entity.tareWeight = tare;
    entity.description = std::move(description);
    entity.isActive = active;
    return entity;
}

// An invalid value also turns into an empty string here, so this helper cannot tell a missing cell
// from an empty one. The actions column is therefore checked with isValid on the raw value.
QString cell(const Model &model, int row, Model::Column column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role).toString();
}

} // namespace

TEST(WeighingContainersTableModelTest, RowsShowTheTareWithTwoDecimalsADashForNoDescriptionAndTheActiveMark)
{
    Model model;
    // Fatal: any broken rule of the item model contract stops the test binary.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    struct Case {
        WeighingContainerEntity container;
        QString description;
        QString tare;
        QString mark;
    };
    // 1.255 shows as "1.25" and not "1.26" because the nearest double lies just below 1.255, so
    // two decimals round down. 12000.5 shows that thousands are not grouped.
    const Case cases[] = {
        {container(QStringLiteral("Sac"), 0.0, std::nullopt, true), QStringLiteral("-"), QStringLiteral("0.00"), Model::activeMark},
        {container(QStringLiteral("Caisse"), 2.5, QStringLiteral("Plastique"), false), QStringLiteral("Plastique"), QStringLiteral("2.50"),
         Model::inactiveMark},
        {container(QStringLiteral("Benne"), 1500, std::nullopt, true), QStringLiteral("-"), QStringLiteral("1500.00"), Model::activeMark},
        {container(QStringLiteral("Palette"), 1.255, std::nullopt, true), QStringLiteral("-"), QStringLiteral("1.25"), Model::activeMark},
        {container(QStringLiteral("Citerne"), 12000.5, std::nullopt, false), QStringLiteral("-"), QStringLiteral("12000.50"), Model::inactiveMark},
    };
    QList<WeighingContainerEntity> containers;
    for (const Case &c : cases) {
        containers << c.container;
    }
    // The tester is attached before this call, so it sees the change from an empty model to five
    // rows as well as the result.
    model.setContainers(containers);

    // Fatal, because the loop uses the model's row number as an index into cases.
    ASSERT_EQ(model.rowCount(), int(std::size(cases)));
    ASSERT_EQ(model.columnCount(), int(Model::ColumnCount));
    for (int row = 0; row < model.rowCount(); ++row) {
        const Case &expected = cases[row];
        EXPECT_EQ(cell(model, row, Model::NameColumn), expected.container.name) << row;
        EXPECT_EQ(cell(model, row, Model::DescriptionColumn), expected.description) << row;
        EXPECT_EQ(cell(model, row, Model::TareColumn), expected.tare) << row;
        EXPECT_EQ(cell(model, row, Model::ActiveColumn), expected.mark) << row;
        EXPECT_EQ(cell(model, row, Model::ActiveColumn, Qt::ToolTipRole),
                  expected.container.isActive ? QStringLiteral("Actif") : QStringLiteral("Inactif")) << row;
        // The cell holds no data of its own; the settings tab lays its buttons over it.
        EXPECT_FALSE(model.data(model.index(row, Model::ActionsColumn)).isValid()) << row;
    }
    // Row 0 is active and row 1 is not. Comparing the green and red channels leaves the exact
    // shades free to change, as long as the tick stays greenish and the cross reddish.
    const QColor tick = model.data(model.index(0, Model::ActiveColumn), Qt::ForegroundRole).value<QBrush>().color();
    const QColor cross = model.data(model.index(1, Model::ActiveColumn), Qt::ForegroundRole).value<QBrush>().color();
    EXPECT_GT(tick.green(), tick.red());
    EXPECT_GT(cross.red(), cross.green());

    QStringList titles;
    // Goes by the model's own column count, so an added or moved column changes the list and fails
    // the comparison.
    for (int column = 0; column < model.columnCount(); ++column) {
        titles << model.headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles, QStringList({QStringLiteral("Nom"), QStringLiteral("Description"), QStringLiteral("Tare (kg)"),
                                   QStringLiteral("Actif"), QStringLiteral("Actions")}));

    // A new list replaces the old one instead of being added to it, so an empty list clears the
    // table.
    model.setContainers({});
    EXPECT_EQ(model.rowCount(), 0);
}

// Names and descriptions from outside (markup, quotes, long or accented text) come back as written.
TEST(WeighingContainersTableModelTest, TextsComeBackAsWritten)
{
    // 500 accented letters, long enough to show any shortening by the model.
    const QString longName = QString(500, QChar(0x00E9));
    Model model;
    model.setContainers({container(markupFromOutside, 1, QStringLiteral("<script>alert(\"x\")</script>"), true),
                         container(longName, 1, QStringLiteral("Caisse d'écorces « bio »"), true)});
    EXPECT_EQ(cell(model, 0, Model::NameColumn), markupFromOutside);
    EXPECT_EQ(cell(model, 0, Model::DescriptionColumn), QStringLiteral("<script>alert(\"x\")</script>"));
    EXPECT_EQ(cell(model, 1, Model::NameColumn), longName);
    EXPECT_EQ(cell(model, 1, Model::DescriptionColumn), QStringLiteral("Caisse d'écorces « bio »"));
}
