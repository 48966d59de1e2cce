/*
 * Drives the products settings tab as a user would, over a real AppDatabase in a temporary folder,
 * and checks both what the widgets show and what the database holds. The fixture registers the
 * database in the service locator and wires the products feature, then openTab() builds the tab
 * through the tab registry. Tests that need existing rows insert them before opening the tab, so
 * the first load finds them. Loads, saves and deletions finish through the event loop, which is
 * why their results are awaited before they are checked.
 */
#include "core/common/app_notice.h"
#include "core/common/app_text_input.h"
#include "core/common/confirmation_dialog.h"
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/parametrages/presentation/parametrages_tab.h"
#include "features/products/presentation/products_table_model.h"
#include "features/products/presentation/widgets/product_form_dialog.h"
#include "features/products/presentation/widgets/product_infos_config.h"

#include "support/eventually.h"
#include "support/not_a_database_file.h"
#include "support/plain_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Limit in milliseconds given to each wait in these tests, so 20000 allows 20 seconds.
constexpr int infosTimeoutMs = 20000;

// The order is database, then rows, then tab: useDatabase() runs in SetUp(), and the helpers that
// read the tab need openTab() to have succeeded first.
class ProductInfosConfigTest : public ::testing::Test {
protected:
    void SetUp() override { useDatabase(dir.filePath(QStringLiteral("tarvelo.db"))); }
    void TearDown() override
    {
        // The tab goes before the locator is emptied, so it never outlives the registrations it
        // was built from.
        tab.reset();
        sl.reset();
    }

    // Starts from an empty locator, so a test can call it again to swap the database that SetUp()
    // chose. Call it before openTab(): the tab gets its objects from what is registered when it is
    // built.
    void useDatabase(const QString &path)
    {
        sl.reset();
        database = std::make_shared<AppDatabase>(path);
        sl.registerInstance<AppDatabase>(database);
        wiring::_initProductsFeature();
    }

    // Writes straight to the database without the form and blocks until the insert is done. The
    // result is the id that later lookups and deletions take. An omitted price stays null, which
    // the table shows as a dash.
    qint64 insert(const QString &name, std::optional<double> price = std::nullopt, bool active = true)
    {
        ProductsCompanion row;
        row.name = name;
        row.unitPrice = price;
        row.isActive = active;
        return QCoro::waitFor(database->insertProduct(row));
    }

    void openTab()
    {
        // The registry is asked for the tab by its enum value; qobject_cast gives null if it
        // builds another kind of widget, and the next line reports that.
        tab.reset(qobject_cast<ProductInfosConfig *>(ParametragesTabRegistry::instance().build(ParametragesTab::produits)));
        ASSERT_NE(tab, nullptr);
        // A fixed size and a real show() are needed: isVisible() is false for children of a hidden
        // parent, and the column widths are compared with the viewport's.
        tab->resize(1000, 700);
        tab->show();
    }

    GetProductsCubit &products() const { return *tab->getProductsCubit(); }
    // True on success and on failure alike, so a wait ends as soon as the load has finished either
    // way. The checks after it tell which of the two happened.
    bool listLoaded() const { return products().is<GetProductsSuccess>() || products().is<GetProductsFailure>(); }
    QTableView *table() const { return tab->findChild<QTableView *>(QStringLiteral("productsTable")); }
    int rowCount() const { return table()->model()->rowCount(); }
    QString rowText(int row, ProductsTableModel::Column column) const { return table()->model()->index(row, column).data().toString(); }
    // The edit and delete buttons are not model data but a widget set on the row's last cell, so
    // they are reached through indexWidget().
    QWidget *rowActions(int row) const { return table()->indexWidget(table()->model()->index(row, ProductsTableModel::ActionsColumn)); }

    // Reports a missing button by its object name. EXPECT is used because the ASSERT macros can
    // only leave functions that return void.
    QAbstractButton *button(QWidget *in, const QString &name) const
    {
        auto *found = in->findChild<QAbstractButton *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Finds the form among the tab's descendants; null while none is open.
    ProductFormDialog *dialog() const { return tab->findChild<ProductFormDialog *>(); }

    // Gives an empty string when there is no notice, so it can be polled before the notice
    // appears.
    QString noticeText() const
    {
        AppNotice *notice = AppNotice::current(tab.get());
        return notice ? notice->text() : QString();
    }

    // Declared first so that it is destroyed last: members go in reverse order, and the tab and
    // the fixture's hold on the database are released before the folder is deleted.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ProductInfosConfig> tab;
};

} // namespace

TEST_F(ProductInfosConfigTest, EmptyListReadsNoProductUnderTheColumnTitles)
{
    openTab();
    ASSERT_EVENTUALLY(listLoaded(), infosTimeoutMs);
    auto *empty = tab->findChild<QLabel *>(QStringLiteral("productsEmptyText"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("Aucun produit enregistré"));
    EXPECT_TRUE(empty->isVisible());
    // The text lies inside the viewport, below the header, so the column titles stay visible above
    // it.
    EXPECT_TRUE(table()->viewport()->isAncestorOf(empty));
    EXPECT_TRUE(table()->horizontalHeader()->isVisible());
    EXPECT_EQ(button(tab.get(), QStringLiteral("newProductButton"))->text().trimmed(), QStringLiteral("Nouveau Produit"));
    EXPECT_EQ(tab->findChild<QLabel *>(QStringLiteral("productsTitle"))->text(), QStringLiteral("Produits"));
}

// Covers a full row and a sparse one: the second product has no price, no code and is inactive,
// which gives two dashes and a cross.
TEST_F(ProductInfosConfigTest, ListsEveryProductInTableOrderWithItsFormats)
{
    insert(QStringLiteral("Cacao"), 1500.0);
    insert(QStringLiteral("Hévéa"), std::nullopt, false);
    openTab();
    ASSERT_EVENTUALLY_EQ(rowCount(), 2, infosTimeoutMs);
    EXPECT_EQ(rowText(0, ProductsTableModel::NameColumn), QStringLiteral("Cacao"));
    EXPECT_EQ(rowText(0, ProductsTableModel::UnitPriceColumn), QStringLiteral("1500.00"));
    EXPECT_EQ(rowText(0, ProductsTableModel::ActiveColumn), QStringLiteral("✓"));
    EXPECT_EQ(rowText(1, ProductsTableModel::NameColumn), QStringLiteral("Hévéa"));
    EXPECT_EQ(rowText(1, ProductsTableModel::UnitPriceColumn), QStringLiteral("-"));
    EXPECT_EQ(rowText(1, ProductsTableModel::CodeColumn), QStringLiteral("-"));
    EXPECT_EQ(rowText(1, ProductsTableModel::ActiveColumn), QStringLiteral("✗"));
    // With rows present the label must not exist at all; being hidden would not pass.
    EXPECT_EQ(tab->findChild<QLabel *>(QStringLiteral("productsEmptyText")), nullptr);

    // The columns fill the width: the tick and the actions fixed, the texts sharing the rest.
    int total = 0;
    for (int column = 0; column < ProductsTableModel::ColumnCount; ++column) {
        total += table()->columnWidth(column);
    }
    // An equal sum means neither a gap nor a horizontal scroll. With 72 and 96 pixels fixed, the
    // other four columns share the viewport width less 168.
    EXPECT_EQ(total, table()->viewport()->width());
    EXPECT_EQ(table()->columnWidth(ProductsTableModel::ActiveColumn), 72);
    EXPECT_EQ(table()->columnWidth(ProductsTableModel::ActionsColumn), 96);
    EXPECT_GT(table()->columnWidth(ProductsTableModel::NameColumn), table()->columnWidth(ProductsTableModel::CodeColumn));
}

// Follows one entry from typing to storage: the name loses its outer spaces, "1250,5" is read as
// 1250.5 and shown as "1250.50", and the emptied unit comes back as "kg".
TEST_F(ProductInfosConfigTest, NewProductWithACommaPriceIsStoredAndListed)
{
    openTab();
    ASSERT_EVENTUALLY(listLoaded(), infosTimeoutMs);
    button(tab.get(), QStringLiteral("newProductButton"))->click();
    // A QPointer turns null when the dialog is deleted, so waiting for !form below waits until it
    // has closed and is gone.
    QPointer<ProductFormDialog> form = dialog();
    ASSERT_TRUE(form);
    form->nameInput()->setText(QStringLiteral(" Cacao "));
    form->priceInput()->setText(QStringLiteral("1250,5"));
    form->unitInput()->setText(QString());
    button(form, QStringLiteral("saveButton"))->click();

    ASSERT_EVENTUALLY(!form, infosTimeoutMs);
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, infosTimeoutMs);
    EXPECT_EQ(noticeText(), QStringLiteral("Produit créé avec succès"));
    EXPECT_EQ(AppNotice::current(tab.get())->kind(), AppNotice::Kind::Success);
    EXPECT_EQ(rowText(0, ProductsTableModel::UnitPriceColumn), QStringLiteral("1250.50"));
    EXPECT_EQ(rowText(0, ProductsTableModel::UnitColumn), QStringLiteral("kg"));
    // Reads the database itself, because the table only proves the formatted text. The exact
    // comparison holds since 1250.5 has an exact binary form.
    const QList<Product> stored = QCoro::waitFor(database->getAllProducts());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().name, QStringLiteral("Cacao"));
    EXPECT_EQ(stored.first().unitPrice, std::optional<double>(1250.5));
}

TEST_F(ProductInfosConfigTest, InvalidPriceKeepsTheDialogOpenAndStoresNothing)
{
    openTab();
    ASSERT_EVENTUALLY(listLoaded(), infosTimeoutMs);
    button(tab.get(), QStringLiteral("newProductButton"))->click();
    QPointer<ProductFormDialog> form = dialog();
    ASSERT_TRUE(form);
    form->nameInput()->setText(QStringLiteral("Cacao"));
    form->priceInput()->setText(QStringLiteral("abc"));
    button(form, QStringLiteral("saveButton"))->click();
    // Gives queued work a turn, so that an unwanted close or save could show before the checks.
    QCoreApplication::processEvents();

    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->priceInput()->errorText(), QStringLiteral("Prix invalide"));
    EXPECT_TRUE(QCoro::waitFor(database->getAllProducts()).isEmpty());
    EXPECT_EQ(AppNotice::current(tab.get()), nullptr);
    button(form, QStringLiteral("cancelButton"))->click();
    ASSERT_EVENTUALLY(!form, infosTimeoutMs);
}

TEST_F(ProductInfosConfigTest, EditingAProductSavesItAndTheListFollows)
{
    const qint64 id = insert(QStringLiteral("Cacao"), 500.0);
    openTab();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, infosTimeoutMs);
    button(rowActions(0), QStringLiteral("editProductButton"))->click();
    QPointer<ProductFormDialog> form = dialog();
    ASSERT_TRUE(form);
    // The form writes the price its own way: 500 appears as "500.0" here, while the table would
    // show "500.00".
    EXPECT_EQ(form->priceInput()->text(), QStringLiteral("500.0"));
    form->priceInput()->setText(QStringLiteral("750.25"));
    form->activeBox()->setChecked(false);
    button(form, QStringLiteral("saveButton"))->click();

    // The notice and the refreshed row may arrive at different moments, so each has its own wait.
    ASSERT_EVENTUALLY_EQ(noticeText(), QStringLiteral("Produit modifié avec succès"), infosTimeoutMs);
    ASSERT_EVENTUALLY_EQ(rowText(0, ProductsTableModel::UnitPriceColumn), QStringLiteral("750.25"), infosTimeoutMs);
    EXPECT_EQ(rowText(0, ProductsTableModel::ActiveColumn), QStringLiteral("✗"));
    const std::optional<Product> stored = QCoro::waitFor(database->getProductById(id));
    EXPECT_FALSE(stored->isActive);
    // The row was inserted without setting updatedAt, so a value here comes from the edit.
    EXPECT_TRUE(stored->updatedAt.has_value());
}

// Goes through the dialog twice: cancelling must leave the row and raise no notice, and only
// confirming deletes.
TEST_F(ProductInfosConfigTest, DeleteAsksFirstThenRemovesTheProduct)
{
    insert(QStringLiteral("Cacao"));
    openTab();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, infosTimeoutMs);

    button(rowActions(0), QStringLiteral("deleteProductButton"))->click();
    QPointer<ConfirmationDialog> confirm = tab->findChild<ConfirmationDialog *>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->windowTitle(), QStringLiteral("Confirmer la suppression"));
    EXPECT_EQ(confirm->findChild<QLabel *>(QStringLiteral("confirmationText"))->text(),
              QStringLiteral("Voulez-vous vraiment supprimer le produit \"Cacao\" ?"));
    button(confirm, QStringLiteral("cancelButton"))->click();
    ASSERT_EVENTUALLY(!confirm, infosTimeoutMs);
    // Lets a deletion wrongly started by the cancel reach the list before the row is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(AppNotice::current(tab.get()), nullptr);

    button(rowActions(0), QStringLiteral("deleteProductButton"))->click();
    confirm = tab->findChild<ConfirmationDialog *>();
    ASSERT_TRUE(confirm);
    button(confirm, QStringLiteral("confirmButton"))->click();
    ASSERT_EVENTUALLY_EQ(noticeText(), QStringLiteral("Produit supprimé avec succès"), infosTimeoutMs);
    // The empty text comes back only once the list has been refreshed, so this wait covers the
    // reload after the deletion.
    ASSERT_EVENTUALLY(tab->findChild<QLabel *>(QStringLiteral("productsEmptyText")) != nullptr, infosTimeoutMs);
    EXPECT_TRUE(QCoro::waitFor(database->getAllProducts()).isEmpty());
}

TEST_F(ProductInfosConfigTest, DeletingAProductAlreadyGoneShowsTheFailure)
{
    const qint64 id = insert(QStringLiteral("Cacao"));
    openTab();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, infosTimeoutMs);
    // Deletes behind the tab's back. The table still shows the loaded row, so its button can be
    // clicked for a product that no longer exists.
    QCoro::waitFor(database->deleteProduct(id));

    button(rowActions(0), QStringLiteral("deleteProductButton"))->click();
    button(tab->findChild<ConfirmationDialog *>(), QStringLiteral("confirmButton"))->click();
    ASSERT_EVENTUALLY_EQ(noticeText(), QStringLiteral("Erreur: Product not found"), infosTimeoutMs);
    EXPECT_EQ(AppNotice::current(tab.get())->kind(), AppNotice::Kind::Error);
}

TEST_F(ProductInfosConfigTest, FailedLoadShowsTheRedErrorAndRetryLoadsAgain)
{
    const QString path = dir.filePath(QStringLiteral("broken.db"));
    ASSERT_TRUE(writeNotADatabaseFile(path));
    // Replaces the database from SetUp() with one whose file is not a database, before the tab is
    // built, so the very first load fails.
    useDatabase(path);
    // Holds back what is printed during the failing load. GetCapturedStdout() ends the capture,
    // and its text is dropped.
    testing::internal::CaptureStdout();
    openTab();
    ASSERT_EVENTUALLY(listLoaded(), infosTimeoutMs);
    testing::internal::GetCapturedStdout();

    auto *error = tab->findChild<QLabel *>(QStringLiteral("productsErrorText"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Erreur: ")));
    // Longer than the prefix alone, so the message must also carry a cause.
    EXPECT_GT(error->text().size(), QStringLiteral("Erreur: ").size());
    EXPECT_TRUE(error->styleSheet().contains(QStringLiteral("#D32F2F")));
    auto *retry = button(tab.get(), QStringLiteral("retryButton"));
    EXPECT_EQ(retry->text(), QStringLiteral("Réessayer"));

    // With the bad file gone, the retry starts on a new database at the same path, and the load
    // ends in the empty list.
    ASSERT_TRUE(QFile::remove(path));
    retry->click();
    ASSERT_EVENTUALLY(tab->findChild<QLabel *>(QStringLiteral("productsEmptyText")) != nullptr, infosTimeoutMs);
}

TEST_F(ProductInfosConfigTest, LeavingTheTabClosesItsStateHolders)
{
    openTab();
    ASSERT_EVENTUALLY(listLoaded(), infosTimeoutMs); // no load left running against this test's folder
    QSignalSpy closed(&products(), &CubitBase::closed);
    // The locator hands out a different instance from the tab's. It must stay open, which shows
    // that the tab closes only its own holder.
    auto kept = sl.get<GetProductsCubit>();
    tab.reset();
    // The spy keeps its count after the watched cubit is gone, so it can be read once the tab is
    // destroyed.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(kept->isClosed());
}

TEST_F(ProductInfosConfigTest, MarkupInAProductIsShownAsWritten)
{
    ProductsCompanion row;
    row.name = markupFromOutside;
    row.code = std::optional<QString>(QStringLiteral("<script>alert(1)</script>"));
    row.unit = QStringLiteral("<i>kg</i>");
    QCoro::waitFor(database->insertProduct(row));
    openTab();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, infosTimeoutMs);

    // typeid compares the exact class, so even a subclass fails. The stock delegate paints cell
    // text as plain text, whereas a custom one could render the markup.
    EXPECT_EQ(typeid(*table()->itemDelegate()), typeid(QStyledItemDelegate));
    EXPECT_EQ(rowText(0, ProductsTableModel::NameColumn), markupFromOutside);
    EXPECT_EQ(rowText(0, ProductsTableModel::CodeColumn), QStringLiteral("<script>alert(1)</script>"));
    EXPECT_EQ(rowText(0, ProductsTableModel::UnitColumn), QStringLiteral("<i>kg</i>"));

    button(rowActions(0), QStringLiteral("deleteProductButton"))->click();
    auto *confirm = tab->findChild<ConfirmationDialog *>();
    ASSERT_TRUE(confirm);
    // A QLabel left on its default format detects rich text by itself, so the confirmation text
    // needs its own check with the product name inside it.
    EXPECT_TRUE(showsAsWritten(confirm->findChild<QLabel *>(QStringLiteral("confirmationText")),
                               QStringLiteral("Voulez-vous vraiment supprimer le produit \"%1\" ?").arg(markupFromOutside)));
    button(confirm, QStringLiteral("cancelButton"))->click();
}
