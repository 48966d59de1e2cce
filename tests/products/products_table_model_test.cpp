/*
 * Checks ProductsTableModel alone, with neither view nor database: rows go in through
 * setProducts() and come back through the index and role calls a view would make. The cases cover
 * replacing the rows, the column titles, and the text, colour and accessible text of the cells.
 */
#include "features/products/presentation/products_table_model.h"

#include <QAbstractItemModelTester>
#include <QColor>

#include <gtest/gtest.h>

namespace {

// Leaves the unit at the entity's default, which the model shows as "kg".
ProductEntity product(qint64 id, const QString &name, std::optional<double> price, bool active = true,
                      std::optional<QString> code = std::nullopt)
{
    ProductEntity entity;
    entity.id = id;
    entity.name = name;
    entity.unitPrice = price;
    entity.isActive = active;
    entity.code = std::move(code);
    return entity;
}

// Turns the answer into text, so a missing value reads as an empty string. Tests that need to
// prove there is no value look at the QVariant's isValid() instead.
QString cell(const ProductsTableModel &model, int row, ProductsTableModel::Column column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role).toString();
}

} // namespace

// A fault in the model's answers stops the test binary (fatal reporting).
TEST(ProductsTableModelTest, StaysAConsistentModelWhileRowsAreSetAndReplaced)
{
    ProductsTableModel model;
    // Attached while the model is empty, so it watches every change below: from 0 rows to 2, then
    // 1, then 0.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setProducts({product(1, QStringLiteral("Cacao"), 1500.0), product(2, QStringLiteral("Café"), std::nullopt, false)});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), ProductsTableModel::ColumnCount);
    model.setProducts({product(3, QStringLiteral("Hévéa"), 300.0)});
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(cell(model, 0, ProductsTableModel::NameColumn), QStringLiteral("Hévéa"));
    model.setProducts({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ProductsTableModelTest, ShowsTheColumnTitles)
{
    ProductsTableModel model;
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column) {
        titles << model.headerData(column, Qt::Horizontal).toString();
    }
    // Compares the whole list, so both the wording and the order of the columns are fixed.
    EXPECT_EQ(titles, QStringList({QStringLiteral("Nom"), QStringLiteral("Code"), QStringLiteral("Prix unitaire"), QStringLiteral("Unité"),
                                   QStringLiteral("Actif"), QStringLiteral("Actions")}));
}

TEST(ProductsTableModelTest, PriceHasExactlyTwoDecimalsOrADash)
{
    // Zero is a price and reads "0.00"; only a missing price gives the dash. The value 1234567
    // guards against an exponent or digit grouping.
    const std::pair<std::optional<double>, QString> cases[] = {
        {1500.0, QStringLiteral("1500.00")}, {12.5, QStringLiteral("12.50")},   {0.5, QStringLiteral("0.50")},
        {0.0, QStringLiteral("0.00")},       {1234567.0, QStringLiteral("1234567.00")}, {std::nullopt, QStringLiteral("-")},
    };
    for (const auto &[price, shown] : cases) {
        ProductsTableModel model;
        model.setProducts({product(1, QStringLiteral("Cacao"), price)});
        EXPECT_EQ(cell(model, 0, ProductsTableModel::UnitPriceColumn), shown) << shown.toStdString();
    }
}

TEST(ProductsTableModelTest, CodeOrDashUnitAndATickOrACrossForActive)
{
    ProductsTableModel model;
    ProductEntity sold = product(1, QStringLiteral("Cacao"), 1500.0, true, QStringLiteral("CAC"));
    sold.unit = QStringLiteral("tonne");
    model.setProducts({sold, product(2, QStringLiteral("Café"), std::nullopt, false)});

    EXPECT_EQ(cell(model, 0, ProductsTableModel::CodeColumn), QStringLiteral("CAC"));
    EXPECT_EQ(cell(model, 1, ProductsTableModel::CodeColumn), QStringLiteral("-"));
    EXPECT_EQ(cell(model, 0, ProductsTableModel::UnitColumn), QStringLiteral("tonne"));
    EXPECT_EQ(cell(model, 1, ProductsTableModel::UnitColumn), QStringLiteral("kg"));

    EXPECT_EQ(cell(model, 0, ProductsTableModel::ActiveColumn), QStringLiteral("✓"));
    // Compared as a QColor built with fromRgba(), so the alpha counts as well as the red, green
    // and blue.
    EXPECT_EQ(model.index(0, ProductsTableModel::ActiveColumn).data(Qt::ForegroundRole).value<QColor>(),
              QColor::fromRgba(ProductsTableModel::activeColor));
    // The accessible text puts a word in place of the symbol, for screen readers.
    EXPECT_EQ(cell(model, 0, ProductsTableModel::ActiveColumn, Qt::AccessibleTextRole), QStringLiteral("Actif"));
    EXPECT_EQ(cell(model, 1, ProductsTableModel::ActiveColumn), QStringLiteral("✗"));
    EXPECT_EQ(model.index(1, ProductsTableModel::ActiveColumn).data(Qt::ForegroundRole).value<QColor>(),
              QColor::fromRgba(ProductsTableModel::inactiveColor));
    EXPECT_EQ(cell(model, 1, ProductsTableModel::ActiveColumn, Qt::AccessibleTextRole), QStringLiteral("Inactif"));

    // The actions cell has no display value at all, not even an empty string.
    EXPECT_FALSE(model.index(0, ProductsTableModel::ActionsColumn).data().isValid());
    // Only the active mark is coloured; with no foreground value, a view uses its own text colour
    // for the name.
    EXPECT_FALSE(model.index(0, ProductsTableModel::NameColumn).data(Qt::ForegroundRole).isValid());
}
