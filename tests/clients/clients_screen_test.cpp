/*
 * Drives the producers page through real clicks against a real SQLite file in a temporary folder,
 * and checks both what the page shows and what the database holds. The fixture registers the
 * database and two features in the shared locator `sl`, then builds the page from the page
 * registry, so the fixture's own inserts and reads meet the page in one database. Loads and writes
 * finish later, in the event loop, so a test waits for a loaded state, a row count or a notice
 * before it goes on. Buttons, labels and dialogs are looked up among the page's children by object
 * name or type.
 */
#include "core/common/app_notice.h"
#include "core/common/app_page_registry.h"
#include "core/common/app_text_input.h"
#include "core/common/confirmation_dialog.h"
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/clients/presentation/clients_screen.h"
#include "features/clients/presentation/farmers_table_model.h"
#include "features/clients/presentation/widgets/farmer_form_dialog.h"
#include "features/clients/presentation/widgets/farmers_list.h"
#include "features/farmers/presentation/cubits/get_farmers_cubit.h"

#include "support/eventually.h"
#include "support/not_a_database_file.h"
#include "support/plain_text.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Limit in milliseconds for one wait: a condition still false after 20 seconds fails the test.
constexpr int timeout = 20000;

class ClientsScreenTest : public ::testing::Test {
protected:
    void SetUp() override { useDatabase(dir.filePath(QStringLiteral("tarvelo.db"))); }
    void TearDown() override
    {
        // The page is destroyed while the registrations it was built on still stand. The locator
        // is shared by the whole program, so it is emptied for the next test.
        screen.reset();
        sl.reset();
    }

    // Can be called again within a test to move to another file, but only before openScreen(), as
    // a page already built keeps the holder it was given. The old registrations go first, so that
    // the features are wired on the new database alone.
    void useDatabase(const QString &path)
    {
        sl.reset();
        database = std::make_shared<AppDatabase>(path);
        sl.registerInstance<AppDatabase>(database);
        wiring::_initFarmersFeature();
        wiring::_initClientsFeature();
    }

    // Writes straight to the database, past the page, so an open page would not hear of it. The
    // tests call it before openScreen(), which lets the first load find the row.
    qint64 insert(const QString &name, std::optional<QString> phone = std::nullopt)
    {
        FarmersCompanion row;
        row.name = name;
        row.phone = std::move(phone);
        return QCoro::waitFor(database->insertFarmer(row));
    }

    void openScreen()
    {
        // The registry gives a general widget; the cast yields null for a page of another type,
        // which the next line catches. An ASSERT in a helper ends only the helper, not the test
        // that called it.
        screen.reset(qobject_cast<ClientsScreen *>(AppPageRegistry::instance().build(AppPage::clients)));
        ASSERT_NE(screen, nullptr);
        screen->resize(1000, 700);
        screen->show();
    }

    // Valid only while the page lives: once `screen` is reset there is nothing to go through.
    GetFarmersCubit &farmers() const { return *screen->farmersList()->getFarmersCubit(); }

    // A failed load counts as loaded too, so a wait ends as soon as the load settles either way,
    // and the checks that follow tell which it was.
    bool listLoaded() const { return farmers().is<GetFarmersSuccess>() || farmers().is<GetFarmersFailure>(); }

    QTableView *table() const { return screen->findChild<QTableView *>(QStringLiteral("farmersTable")); }

    // Zero does not prove that the load is over, which is why the empty-list test waits for
    // listLoaded() before it counts.
    int rowCount() const { return table()->model()->rowCount(); }

    // The text of a cell, or none while the list is being rebuilt.
    QString rowText(int row, FarmersTableModel::Column column) const
    {
        // An index outside the model is invalid and its data reads as an empty string, so polling
        // a row that is not there yet is a mismatch and not a crash.
        return table()->model()->index(row, column).data().toString();
    }

    // The edit and delete buttons of a row.
    QWidget *rowActions(int row) const
    {
        // The buttons are a widget laid over the cell, not model data, so they are reached through
        // the view. The tests ask again for each click instead of keeping the pointer across a
        // reload.
        return table()->indexWidget(table()->model()->index(row, FarmersTableModel::ActionsColumn));
    }

    template<typename Button = QAbstractButton>
    Button *button(QWidget *in, const QString &name) const
    {
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The name in
        // the message tells which button was missing.
        auto *found = in->findChild<Button *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Null when no form is open. Only the first match is given, so a test opens one form at a
    // time.
    FarmerFormDialog *dialog() const { return screen->findChild<FarmerFormDialog *>(); }

    QString noticeText() const
    {
        // No notice reads as an empty string, so a test can poll for a text from before the notice
        // appears.
        AppNotice *notice = AppNotice::current(screen.get());
        return notice ? notice->text() : QString();
    }

    // Members are destroyed in reverse order, so the folder, declared first, is removed after the
    // page and the test's hold on the database are gone.
    QTemporaryDir dir;
    // Shared with the locator; through it a test reads the stored rows directly, whatever the page
    // shows.
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ClientsScreen> screen;
};

} // namespace

TEST_F(ClientsScreenTest, EmptyListReadsNoProducerUnderTheColumnTitles)
{
    openScreen();
    // Without this wait, a list that has not been read yet could pass for an empty one.
    ASSERT_EVENTUALLY(listLoaded(), timeout);
    auto *empty = screen->findChild<QLabel *>(QStringLiteral("farmersEmptyText"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("Aucun producteur enregistré"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_TRUE(table()->viewport()->isAncestorOf(empty)); // in the body, under the titles
    QStringList titles;
    for (int column = 0; column < table()->model()->columnCount(); ++column) {
        titles << table()->model()->headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles, QStringList({QStringLiteral("Nom"), QStringLiteral("Téléphone"), QStringLiteral("Adresse"), QStringLiteral("Actions")}));
    EXPECT_TRUE(table()->horizontalHeader()->isVisible());
    EXPECT_EQ(rowCount(), 0);
}

// Follows three inputs to the end: "  Kouadio  " is stored and listed as "Kouadio", " Daloa " is
// listed as "Daloa", and a phone of three spaces is stored as absent and listed as "-".
TEST_F(ClientsScreenTest, NewProducerIsStoredTrimmedAndListedWithDashes)
{
    openScreen();
    ASSERT_EVENTUALLY(listLoaded(), timeout);
    button(screen.get(), QStringLiteral("newFarmerButton"))->click();
    // A QPointer turns null when its object is destroyed, which is how these tests see that a
    // dialog has closed; a plain pointer would dangle.
    QPointer<FarmerFormDialog> form = dialog();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nouveau producteur"));
    EXPECT_TRUE(button(form, QStringLiteral("saveButton"))->text().contains(QStringLiteral("Créer")));
    form->nameInput()->setText(QStringLiteral("  Kouadio  "));
    form->phoneInput()->setText(QStringLiteral("   "));
    form->addressInput()->setText(QStringLiteral(" Daloa "));
    button(form, QStringLiteral("saveButton"))->click();

    // The dialog going and the new row arriving are separate events, so each has its own wait
    // before the cells are read.
    ASSERT_EVENTUALLY(!form, timeout);
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, timeout);
    EXPECT_EQ(rowText(0, FarmersTableModel::NameColumn), QStringLiteral("Kouadio"));
    EXPECT_EQ(rowText(0, FarmersTableModel::PhoneColumn), QStringLiteral("-"));
    EXPECT_EQ(rowText(0, FarmersTableModel::AddressColumn), QStringLiteral("Daloa"));
    EXPECT_EQ(noticeText(), QStringLiteral("Producteur créé avec succès"));
    EXPECT_EQ(AppNotice::current(screen.get())->kind(), AppNotice::Kind::Success);
    // Read from the database and not the table, to show that the dash is display only: the stored
    // phone has no value, neither "-" nor an empty string.
    const QList<Farmer> stored = QCoro::waitFor(database->getAllFarmers());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().name, QStringLiteral("Kouadio"));
    EXPECT_FALSE(stored.first().phone.has_value());
}

TEST_F(ClientsScreenTest, BlankNameKeepsTheDialogOpenWithItsNotice)
{
    openScreen();
    ASSERT_EVENTUALLY(listLoaded(), timeout);
    button(screen.get(), QStringLiteral("newFarmerButton"))->click();
    QPointer<FarmerFormDialog> form = dialog();
    ASSERT_TRUE(form);
    form->nameInput()->setText(QStringLiteral("    "));
    button(form, QStringLiteral("saveButton"))->click();
    // Gives queued events a turn, so that a form about to close has the chance to do so before it
    // is checked to be still there.
    QCoreApplication::processEvents();

    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    // The notice is asked of the form, not of the page, since the form is a window of its own and
    // the refusal has to appear in it.
    ASSERT_NE(AppNotice::current(form), nullptr);
    EXPECT_EQ(AppNotice::current(form)->text(), QStringLiteral("Le nom est requis"));
    EXPECT_EQ(AppNotice::current(form)->kind(), AppNotice::Kind::Error);
    EXPECT_TRUE(QCoro::waitFor(database->getAllFarmers()).isEmpty());

    button(form, QStringLiteral("cancelButton"))->click();
    ASSERT_EVENTUALLY(!form, timeout);
    EXPECT_TRUE(QCoro::waitFor(database->getAllFarmers()).isEmpty());
}

TEST_F(ClientsScreenTest, EditingAndClearingThePhoneShowsADash)
{
    const qint64 id = insert(QStringLiteral("Awa"), QStringLiteral("0701020304"));
    openScreen();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, timeout);
    EXPECT_EQ(rowText(0, FarmersTableModel::PhoneColumn), QStringLiteral("0701020304"));
    button(rowActions(0), QStringLiteral("editFarmerButton"))->click();
    QPointer<FarmerFormDialog> form = dialog();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Modifier le producteur"));
    EXPECT_EQ(form->nameInput()->text(), QStringLiteral("Awa"));
    EXPECT_EQ(form->phoneInput()->text(), QStringLiteral("0701020304"));
    EXPECT_EQ(form->addressInput()->text(), QString());
    EXPECT_TRUE(button(form, QStringLiteral("saveButton"))->text().contains(QStringLiteral("Modifier")));
    form->phoneInput()->setText(QString());
    button(form, QStringLiteral("saveButton"))->click();

    // An edit leaves the row count at 1, so there is no count to wait for; the notice and then the
    // changed cell show that the write and the reload are done.
    ASSERT_EVENTUALLY_EQ(noticeText(), QStringLiteral("Producteur modifié avec succès"), timeout);
    ASSERT_EVENTUALLY_EQ(rowText(0, FarmersTableModel::PhoneColumn), QStringLiteral("-"), timeout);
    const std::optional<Farmer> stored = QCoro::waitFor(database->getFarmerById(id));
    // The cleared field must become an absent value in the database, not an empty string, and the
    // edited row must carry an update time.
    EXPECT_FALSE(stored->phone.has_value());
    EXPECT_TRUE(stored->updatedAt.has_value());
}

TEST_F(ClientsScreenTest, DeleteAsksFirstAndCancellingKeepsTheProducer)
{
    insert(QStringLiteral("Awa"));
    openScreen();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, timeout);

    button(rowActions(0), QStringLiteral("deleteFarmerButton"))->click();
    QPointer<ConfirmationDialog> confirm = screen->findChild<ConfirmationDialog *>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->windowTitle(), QStringLiteral("Confirmer la suppression"));
    EXPECT_EQ(confirm->findChild<QLabel *>(QStringLiteral("confirmationText"))->text(),
              QStringLiteral("Voulez-vous vraiment supprimer \"Awa\" ?"));
    button(confirm, QStringLiteral("cancelButton"))->click();
    // Waits until the first dialog is really destroyed, so that the search after the second click
    // cannot find it again.
    ASSERT_EVENTUALLY(!confirm, timeout);
    // Lets queued work run first: a delete started by the cancel button would otherwise go
    // unnoticed by the checks below.
    QCoreApplication::processEvents();
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(AppNotice::current(screen.get()), nullptr);
    EXPECT_EQ(QCoro::waitFor(database->getAllFarmers()).size(), 1);

    button(rowActions(0), QStringLiteral("deleteFarmerButton"))->click();
    confirm = screen->findChild<ConfirmationDialog *>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(button(confirm, QStringLiteral("confirmButton"))->text(), QStringLiteral("Supprimer"));
    button(confirm, QStringLiteral("confirmButton"))->click();
    ASSERT_EVENTUALLY_EQ(noticeText(), QStringLiteral("Producteur supprimé avec succès"), timeout);
    ASSERT_EVENTUALLY(screen->findChild<QLabel *>(QStringLiteral("farmersEmptyText")) != nullptr, timeout);
    EXPECT_TRUE(QCoro::waitFor(database->getAllFarmers()).isEmpty());
}

TEST_F(ClientsScreenTest, FailedWriteShowsTheFailureAsARedNotice)
{
    const qint64 id = insert(QStringLiteral("Awa"));
    openScreen();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, timeout);
    // Removes the row behind the page's back. The table still lists "Awa", so the delete confirmed
    // below reaches a row that no longer exists, and the failure comes back as text after "Erreur:
    // ".
    QCoro::waitFor(database->deleteFarmer(id));

    button(rowActions(0), QStringLiteral("deleteFarmerButton"))->click();
    button(screen->findChild<ConfirmationDialog *>(), QStringLiteral("confirmButton"))->click();
    ASSERT_EVENTUALLY_EQ(noticeText(), QStringLiteral("Erreur: Farmer not found"), timeout);
    EXPECT_EQ(AppNotice::current(screen.get())->kind(), AppNotice::Kind::Error);
}

TEST_F(ClientsScreenTest, FailedLoadShowsTheRedErrorAndRetryLoadsAgain)
{
    // A file that is not a database: the load fails inside SQLite.
    const QString path = dir.filePath(QStringLiteral("broken.db"));
    ASSERT_TRUE(writeNotADatabaseFile(path));
    // Replaces the database that SetUp() registered, before any page is built.
    useDatabase(path);
    // Holds back whatever is printed to standard output during the failed load; the captured text
    // is dropped once the load has settled.
    testing::internal::CaptureStdout();
    openScreen();
    ASSERT_EVENTUALLY(listLoaded(), timeout);
    testing::internal::GetCapturedStdout();

    auto *error = screen->findChild<QLabel *>(QStringLiteral("farmersErrorText"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Erreur: ")));
    // The prefix alone is 8 characters, so a longer text means that the cause of the failure
    // follows it.
    EXPECT_GT(error->text().size(), QStringLiteral("Erreur: ").size());
    EXPECT_TRUE(error->styleSheet().contains(QStringLiteral("#D32F2F")));
    auto *retry = button(screen.get(), QStringLiteral("retryButton"));
    EXPECT_EQ(retry->text(), QStringLiteral("Réessayer"));

    // With the broken file gone, the retry can start a new database at the same path. It has no
    // producers, so success shows as the empty text and not as rows.
    ASSERT_TRUE(QFile::remove(path));
    retry->click();
    ASSERT_EVENTUALLY(screen->findChild<QLabel *>(QStringLiteral("farmersEmptyText")) != nullptr, timeout);
}

TEST_F(ClientsScreenTest, LeavingThePageClosesItsStateHolders)
{
    openScreen();
    // The spy has to be attached while the page lives. After the reset only its count is read, as
    // farmers() would go through a null page.
    QSignalSpy closed(&farmers(), &CubitBase::closed);
    auto kept = sl.get<GetFarmersCubit>(); // another page's holder stays open
    screen.reset();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(kept->isClosed());
}

// A producer saved with markup in every field (typed so, or stored by another program): each
// place that shows it shows it as written, with no picture loaded and no link.
TEST_F(ClientsScreenTest, MarkupInAProducerIsShownAsWritten)
{
    const QString phone = QStringLiteral("<a href=\"tel:0700\">07</a>");
    const QString address = QStringLiteral("<img src=\"/etc/passwd\"> <i>Bouaké</i>");
    FarmersCompanion row;
    row.name = markupFromOutside;
    row.phone = std::optional<QString>(phone);
    row.address = std::optional<QString>(address);
    QCoro::waitFor(database->insertFarmer(row));
    openScreen();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, timeout);

    // The view draws the model's text with the plain item delegate, which reads no markup.
    EXPECT_EQ(typeid(*table()->itemDelegate()), typeid(QStyledItemDelegate));
    const std::pair<FarmersTableModel::Column, QString> cells[] = {
        {FarmersTableModel::NameColumn, markupFromOutside}, {FarmersTableModel::PhoneColumn, phone}, {FarmersTableModel::AddressColumn, address}};
    for (const auto &[column, written] : cells) {
        EXPECT_EQ(rowText(0, column), written) << column;
    }

    // The confirmation quotes the name, which brings the markup into a QLabel; by default a QLabel
    // decides from the text itself whether to render it as rich text.
    button(rowActions(0), QStringLiteral("deleteFarmerButton"))->click();
    auto *confirm = screen->findChild<ConfirmationDialog *>();
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(showsAsWritten(confirm->findChild<QLabel *>(QStringLiteral("confirmationText")),
                               QStringLiteral("Voulez-vous vraiment supprimer \"%1\" ?").arg(markupFromOutside)));
    button(confirm, QStringLiteral("cancelButton"))->click();
}
