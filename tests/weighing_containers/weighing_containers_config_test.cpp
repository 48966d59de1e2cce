/*
 * Drives the container settings tab the way a user does: it fills in dialogs, clicks buttons found
 * by object name, and checks the table, the notices and the stored rows. SetUp registers a
 * database file of the test's own in the service locator and wires the feature; only then can
 * openTab build the tab from the tab registry. Loads and writes finish on the event loop, so their
 * results are awaited instead of read right after the click. Some tests change the database behind
 * the tab or replace it with a garbage file to see how stale rows and failures reach the screen.
 */
#include "core/common/app_notice.h"
#include "core/common/app_text_input.h"
#include "core/common/confirmation_dialog.h"
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/parametrages/presentation/parametrages_tab.h"
#include "features/weighing_containers/presentation/weighing_containers_table_model.h"
#include "features/weighing_containers/presentation/widgets/weighing_container_form_dialog.h"
#include "features/weighing_containers/presentation/widgets/weighing_containers_config.h"

#include "support/eventually.h"
#include "support/not_a_database_file.h"
#include "support/plain_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int timeout = 20000;
using Model = WeighingContainersTableModel;

class WeighingContainersConfigTest : public ::testing::Test {
protected:
    void SetUp() override { useDatabase(dir.filePath(QStringLiteral("tarvelo.db"))); }
    void TearDown() override
    {
        // The tab goes first, so its widgets and state holders are destroyed while the
        // registrations still exist.
        tab.reset();
        sl.reset();
    }

    // Can be called again within a test to change the file, as the failure test does, but it has
    // to come before openTab: the reset drops the earlier registrations, and the tab is then built
    // on the new ones.
    void useDatabase(const QString &path)
    {
        sl.reset();
        database = std::make_shared<AppDatabase>(path);
        sl.registerInstance<AppDatabase>(database);
        wiring::_initWeighingContainersFeature();
    }

    // Writes below the user interface, so an open tab is not told about the new row. Tests call it
    // before openTab and let the first load pick the row up.
    qint64 insert(const QString &name, double tare, std::optional<QString> remoteId = std::nullopt)
    {
        WeighingContainersCompanion row;
        row.name = name;
        row.tareWeight = tare;
        row.remoteId = std::move(remoteId);
        return QCoro::waitFor(database->insertWeighingContainer(row));
    }

    QList<WeighingContainer> stored() { return QCoro::waitFor(database->getAllWeighingContainers()); }

    void openTab()
    {
        // The cast gives null if the registry builds some other type for this tab, which the next
        // check reports.
        tab.reset(qobject_cast<WeighingContainersConfig *>(ParametragesTabRegistry::instance().build(ParametragesTab::contenantPesee)));
        ASSERT_NE(tab, nullptr);
        tab->resize(1000, 700);
        // A child widget counts as visible only when its parents are shown, so the isVisible
        // checks depend on this call.
        tab->show();
    }

    GetWeighingContainersCubit &containers() const { return *tab->getContainersCubit(); }
    // A failed load counts as finished too. Otherwise the test on a garbage file would wait until
    // the timeout.
    bool listLoaded() const
    {
        return containers().is<GetWeighingContainersSuccess>() || containers().is<GetWeighingContainersFailure>();
    }

    QTableView *table() const { return tab->findChild<QTableView *>(QStringLiteral("containersTable")); }
    int rowCount() const { return table()->model()->rowCount(); }
    QString rowText(int row, Model::Column column) const { return table()->model()->index(row, column).data().toString(); }
    // The edit and delete buttons are a widget laid over the actions cell, not model data. Ask for
    // it again after a reload instead of keeping the pointer, since it belongs to the rows shown
    // at that moment.
    QWidget *rowActions(int row) const { return table()->indexWidget(table()->model()->index(row, Model::ActionsColumn)); }

    // Searches everything below the given widget. Row buttons share their names from row to row,
    // so pass the widget from rowActions to reach the right one.
    QAbstractButton *button(QWidget *in, const QString &name) const
    {
        auto *found = in->findChild<QAbstractButton *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // The QPointer turns null once the dialog is destroyed, which is how tests notice that it has
    // closed. An earlier dialog must be gone before this is called, because findChild could return
    // that one instead.
    QPointer<WeighingContainerFormDialog> openNewDialog()
    {
        button(tab.get(), QStringLiteral("newContainerButton"))->click();
        return tab->findChild<WeighingContainerFormDialog *>();
    }

    // Without a notice the text is empty, so a test can wait on it before any notice exists.
    QString noticeText() const
    {
        AppNotice *notice = AppNotice::current(tab.get());
        return notice ? notice->text() : QString();
    }

    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<WeighingContainersConfig> tab;
};

} // namespace

TEST_F(WeighingContainersConfigTest, EmptyListReadsNoContainerUnderTheTitles)
{
    openTab();
    ASSERT_EVENTUALLY(listLoaded(), timeout);
    EXPECT_EQ(tab->findChild<QLabel *>(QStringLiteral("containersTitle"))->text(), QStringLiteral("Contenants de Pesee"));
    EXPECT_TRUE(button(tab.get(), QStringLiteral("newContainerButton"))->text().contains(QStringLiteral("Nouveau Contenant")));
    auto *empty = tab->findChild<QLabel *>(QStringLiteral("containersEmptyText"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("Aucun contenant enregistre"));
    EXPECT_TRUE(empty->isVisible());
    // The message lies inside the table's viewport, which does not include the header, so the
    // column titles stay readable above it.
    EXPECT_TRUE(table()->viewport()->isAncestorOf(empty));
    // The message is a label and not a placeholder row, so the model stays empty.
    EXPECT_EQ(rowCount(), 0);
}

// The container dialog's fields checked in place: what each typed name and tare gives.
TEST_F(WeighingContainersConfigTest, DialogStoresWhatPassesAndShowsEachRefusalUnderItsField)
{
    const QString notANumber = QStringLiteral("Veuillez entrer un nombre valide");
    const QString negative = QStringLiteral("Valeur negative interdite");
    const QString nameRequired = QStringLiteral("Le nom est requis");
    struct Case {
        QString name;
        QString tare;
        std::optional<double> storedTare; // none: refused
        QString nameError;
        QString tareError;
    };
    // An empty tare counts as 0, but three spaces are refused as not a number. A comma serves as
    // decimal mark, so "1,25" gives 1.25, while the two commas in "1,2,5" make it invalid. In the
    // last case both fields are wrong and both messages must show at once.
    const Case cases[] = {
        {QStringLiteral("Sac"), QString(), 0.0, {}, {}},
        {QStringLiteral("Sac"), QStringLiteral("0.0"), 0.0, {}, {}},
        {QStringLiteral("Sac"), QStringLiteral("1,25"), 1.25, {}, {}},
        {QStringLiteral("Sac"), QStringLiteral(" 2.5 "), 2.5, {}, {}},
        {QStringLiteral("Benne"), QStringLiteral("12000"), 12000.0, {}, {}},
        {QStringLiteral("Sac"), QStringLiteral("x"), std::nullopt, {}, notANumber},
        {QStringLiteral("Sac"), QStringLiteral("   "), std::nullopt, {}, notANumber},
        {QStringLiteral("Sac"), QStringLiteral("1,2,5"), std::nullopt, {}, notANumber},
        {QStringLiteral("Sac"), QStringLiteral("-3"), std::nullopt, {}, negative},
        {QStringLiteral("Sac"), QStringLiteral("-0,5"), std::nullopt, {}, negative},
        {QStringLiteral("   "), QStringLiteral("1,25"), std::nullopt, nameRequired, {}},
        {QString(), QStringLiteral("x"), std::nullopt, nameRequired, notANumber},
    };
    openTab();
    ASSERT_EVENTUALLY(listLoaded(), timeout);
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("name \"%1\", tare \"%2\"").arg(c.name, c.tare).toStdString());
        // The cases share one database, so counts are relative. The five accepted cases come first
        // and find 0 to 4 rows; every refused case after them finds 5 and must leave 5.
        const qsizetype before = stored().size();
        QPointer<WeighingContainerFormDialog> form = openNewDialog();
        ASSERT_TRUE(form);
        form->nameInput()->setText(c.name);
        // Replaces the "0.0" that a new form starts with, so the first case really submits an
        // empty field.
        form->tareInput()->setText(c.tare);
        button(form, QStringLiteral("saveButton"))->click();

        if (c.storedTare) {
            // The dialog closing, the stored row and the table row are three separate effects of
            // one click, so each has its own wait.
            ASSERT_EVENTUALLY(!form, timeout);
            ASSERT_EVENTUALLY_EQ(stored().size(), before + 1, timeout);
            EXPECT_EQ(stored().last().name, c.name);
            EXPECT_DOUBLE_EQ(stored().last().tareWeight, *c.storedTare);
            ASSERT_EVENTUALLY_EQ(rowCount(), int(before + 1), timeout);
            // The table writes two decimals whatever was typed: 12000 reads "12000.00" and " 2.5 "
            // reads "2.50".
            EXPECT_EQ(rowText(rowCount() - 1, Model::TareColumn), QString::number(*c.storedTare, 'f', 2));
        } else {
            // Gives events queued by the click a chance to run, so that a dialog about to close
            // would not pass as still open.
            QCoreApplication::processEvents();
            ASSERT_TRUE(form);
            EXPECT_TRUE(form->isVisible());
            // Both fields are compared in each refused case, so a bad tare must also leave the
            // name field without a message.
            EXPECT_EQ(form->nameInput()->errorText(), c.nameError);
            EXPECT_EQ(form->tareInput()->errorText(), c.tareError);
            EXPECT_EQ(stored().size(), before);
            button(form, QStringLiteral("cancelButton"))->click();
            // The next case looks its dialog up by type, so this one has to be gone first.
            ASSERT_EVENTUALLY(!form, timeout);
        }
    }
}

TEST_F(WeighingContainersConfigTest, NewContainerStartsActiveWithATareOfZeroAndIsStoredTrimmed)
{
    openTab();
    ASSERT_EVENTUALLY(listLoaded(), timeout);
    QPointer<WeighingContainerFormDialog> form = openNewDialog();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nouveau contenant"));
    EXPECT_TRUE(button(form, QStringLiteral("saveButton"))->text().contains(QStringLiteral("Creer")));
    EXPECT_EQ(form->tareInput()->text(), QStringLiteral("0.0"));
    EXPECT_EQ(form->activeSwitch()->text(), QStringLiteral("Actif"));
    EXPECT_TRUE(form->activeSwitch()->isChecked());
    form->nameInput()->setText(QStringLiteral("  Caisse  "));
    // Blanks alone count as no description: the row stores null and the table shows a dash.
    form->descriptionInput()->setText(QStringLiteral("   "));
    button(form, QStringLiteral("saveButton"))->click();

    ASSERT_EVENTUALLY_EQ(rowCount(), 1, timeout);
    EXPECT_EQ(rowText(0, Model::NameColumn), QStringLiteral("Caisse"));
    EXPECT_EQ(rowText(0, Model::DescriptionColumn), QStringLiteral("-"));
    EXPECT_EQ(rowText(0, Model::TareColumn), QStringLiteral("0.00"));
    EXPECT_EQ(rowText(0, Model::ActiveColumn), Model::activeMark);
    // Read without a wait, so the notice must already be up when the new row appears in the table.
    EXPECT_EQ(noticeText(), QStringLiteral("Contenant cree avec succes"));
    EXPECT_EQ(AppNotice::current(tab.get())->kind(), AppNotice::Kind::Success);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_FALSE(stored().first().description.has_value());
    EXPECT_EQ(stored().first().syncStatus, QStringLiteral("pending"));
    EXPECT_TRUE(stored().first().isActive);
}

TEST_F(WeighingContainersConfigTest, EditingShowsTheTareBackAndSavesOverTheSameRow)
{
    const qint64 id = insert(QStringLiteral("Sac"), 2.5, QStringLiteral("r-1"));
    openTab();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, timeout);
    EXPECT_EQ(rowText(0, Model::TareColumn), QStringLiteral("2.50"));
    button(rowActions(0), QStringLiteral("editContainerButton"))->click();
    QPointer<WeighingContainerFormDialog> form = tab->findChild<WeighingContainerFormDialog *>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Modifier le contenant"));
    EXPECT_TRUE(button(form, QStringLiteral("saveButton"))->text().contains(QStringLiteral("Modifier")));
    EXPECT_EQ(form->nameInput()->text(), QStringLiteral("Sac"));
    // A missing description is an empty field here, not the dash that the table shows.
    EXPECT_EQ(form->descriptionInput()->text(), QString());
    // The form has a number format of its own: 2.5 is "2.5" here but "2.50" in the table, and a
    // whole number keeps one decimal, so 12 comes back as "12.0" when the dialog is reopened
    // below.
    EXPECT_EQ(form->tareInput()->text(), QStringLiteral("2.5"));
    form->tareInput()->setText(QStringLiteral("12"));
    form->activeSwitch()->setChecked(false);
    button(form, QStringLiteral("saveButton"))->click();

    ASSERT_EVENTUALLY_EQ(noticeText(), QStringLiteral("Contenant modifie avec succes"), timeout);
    // The notice does not prove that the list has been reloaded, so the new tare gets a wait of
    // its own.
    ASSERT_EVENTUALLY_EQ(rowText(0, Model::TareColumn), QStringLiteral("12.00"), timeout);
    EXPECT_EQ(rowText(0, Model::ActiveColumn), Model::inactiveMark);
    // One row with the old id shows that the save wrote over it instead of adding a second. The
    // remote id survives although the form has no part in it.
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().id, id);
    EXPECT_EQ(stored().first().remoteId, std::optional<QString>(QStringLiteral("r-1")));
    EXPECT_TRUE(stored().first().updatedAt.has_value());

    // The buttons are looked up again because the save refreshed the table, and the dialog must
    // now open with the saved values.
    button(rowActions(0), QStringLiteral("editContainerButton"))->click();
    form = tab->findChild<WeighingContainerFormDialog *>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->tareInput()->text(), QStringLiteral("12.0"));
    EXPECT_FALSE(form->activeSwitch()->isChecked());
    button(form, QStringLiteral("cancelButton"))->click();
}

TEST_F(WeighingContainersConfigTest, DeleteAsksFirstAndReportsSuccessEvenWhenTheRowWasAlreadyGone)
{
    const qint64 id = insert(QStringLiteral("Sac"), 0.5);
    openTab();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, timeout);
    QCoro::waitFor(database->deleteWeighingContainer(id)); // gone behind the tab's back

    // The tab has not reloaded, so the row and its button are still there and carry an id that no
    // longer exists.
    button(rowActions(0), QStringLiteral("deleteContainerButton"))->click();
    QPointer<ConfirmationDialog> confirm = tab->findChild<ConfirmationDialog *>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->windowTitle(), QStringLiteral("Confirmer la suppression"));
    EXPECT_EQ(confirm->findChild<QLabel *>(QStringLiteral("confirmationText"))->text(),
              QStringLiteral("Voulez-vous vraiment supprimer le contenant \"Sac\" ?"));
    EXPECT_EQ(button(confirm, QStringLiteral("confirmButton"))->text(), QStringLiteral("Supprimer"));
    button(confirm, QStringLiteral("confirmButton"))->click();
    // Deleting an id without a row is not a failure in the repository, so the user gets the
    // ordinary success notice.
    ASSERT_EVENTUALLY_EQ(noticeText(), QStringLiteral("Contenant supprime avec succes"), timeout);
    // The reload after the delete clears the stale row, and the empty text is the sign that it has
    // happened.
    ASSERT_EVENTUALLY(tab->findChild<QLabel *>(QStringLiteral("containersEmptyText")) != nullptr, timeout);
}

// On a file that is not a database, the load and a write both reach the screen as the internal failure.
TEST_F(WeighingContainersConfigTest, FailuresReachTheScreenAsTheInternalProblem)
{
    const QString path = dir.filePath(QStringLiteral("broken.db"));
    ASSERT_TRUE(writeNotADatabaseFile(path));
    // Replaces the database that SetUp registered, and has to happen before the tab is built.
    useDatabase(path);
    testing::internal::CaptureStdout();
    openTab();
    ASSERT_EVENTUALLY(listLoaded(), timeout);

    auto *error = tab->findChild<QLabel *>(QStringLiteral("containersErrorText"));
    ASSERT_NE(error, nullptr);
    // The screen puts "Erreur: " in front of the failure's own message; the notice for the failed
    // write below follows the same pattern.
    EXPECT_EQ(error->text(), QStringLiteral("Erreur: Problème interne"));
    EXPECT_TRUE(error->styleSheet().contains(QStringLiteral("#D32F2F")));
    EXPECT_EQ(button(tab.get(), QStringLiteral("retryButton"))->text(), QStringLiteral("Reessayer"));

    QPointer<WeighingContainerFormDialog> form = openNewDialog();
    ASSERT_TRUE(form);
    // The tare keeps its starting "0.0", so the form passes its own checks and the write really
    // gets as far as the broken database.
    form->nameInput()->setText(QStringLiteral("Sac"));
    button(form, QStringLiteral("saveButton"))->click();
    ASSERT_EVENTUALLY_EQ(noticeText(), QStringLiteral("Erreur: Problème interne"), timeout);
    EXPECT_EQ(AppNotice::current(tab.get())->kind(), AppNotice::Kind::Error);
    testing::internal::GetCapturedStdout();

    // With the garbage file gone, a new database can be created at the same path. The retry
    // reaches the empty list only if the earlier failure to open is not held on to.
    ASSERT_TRUE(QFile::remove(path));
    button(tab.get(), QStringLiteral("retryButton"))->click();
    ASSERT_EVENTUALLY(tab->findChild<QLabel *>(QStringLiteral("containersEmptyText")) != nullptr, timeout);
}

// A name typed with markup, quotes, accents and 500 characters is stored as typed and shown as written.
TEST_F(WeighingContainersConfigTest, AnyTextIsStoredAsTypedAndShownAsWritten)
{
    const QString name = markupFromOutside + QStringLiteral(" <script>alert('x')</script> ") + QString(400, QChar(0x00E9));
    openTab();
    ASSERT_EVENTUALLY(listLoaded(), timeout);
    QPointer<WeighingContainerFormDialog> form = openNewDialog();
    form->nameInput()->setText(name);
    button(form, QStringLiteral("saveButton"))->click();
    ASSERT_EVENTUALLY_EQ(rowCount(), 1, timeout);
    EXPECT_EQ(stored().first().name, name);
    EXPECT_EQ(rowText(0, Model::NameColumn), name);

    button(rowActions(0), QStringLiteral("deleteContainerButton"))->click();
    auto *confirm = tab->findChild<ConfirmationDialog *>();
    ASSERT_TRUE(confirm);
    // QLabel by default guesses whether its text is markup and would then render the tags in the
    // name, so the label is checked for showing them literally.
    EXPECT_TRUE(showsAsWritten(confirm->findChild<QLabel *>(QStringLiteral("confirmationText")),
                               QStringLiteral("Voulez-vous vraiment supprimer le contenant \"%1\" ?").arg(name)));
    button(confirm, QStringLiteral("cancelButton"))->click();
}

TEST_F(WeighingContainersConfigTest, LeavingTheTabClosesItsStateHolders)
{
    openTab();
    // The spy has to be connected before the tab goes, since the signal comes while the tab is
    // being destroyed. No wait for the load precedes this, so the tab may also be torn down with
    // its first load still running.
    QSignalSpy closed(&containers(), &CubitBase::closed);
    auto kept = sl.get<GetWeighingContainersCubit>(); // the first weighing form's own holder stays open
    tab.reset();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(kept->isClosed());
}
