/*
 * Drives the backups tab as a user would, by clicking its buttons and reading its table and
 * notices, over the fixture's real service and database. A click starts work that ends later, so
 * the tests wait on a visible result before they check anything else. The fixture's fixed clock
 * decides the file names and dates expected on screen, and the database file is then checked apart
 * from the tab.
 */
#include "backups_fixture.h"

#include "core/common/app_notice.h"
#include "core/common/confirmation_dialog.h"
#include "core/database/app_database.h"
#include "features/backups/data/repositories/backup_repository.h"
#include "features/backups/data/services/backup_service.h"
#include "features/backups/presentation/backups_tab.h"
#include "features/backups/presentation/backups_table_model.h"
#include "support/blocking_wait.h"
#include "support/eventually.h"

#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

class BackupsTabTest : public BackupsFixture {
protected:
    void SetUp() override
    {
        BackupsFixture::SetUp();
        auto repository = std::make_shared<BackupRepository>(service);
        // The three cubits share one repository, hence the fixture's one service: moving `clock`
        // or adding rows in a test acts on what the tab works with.
        tab = std::make_unique<BackupsTab>(
            BackupsTab::StateHolders{std::make_shared<GetBackupsCubit>(std::make_shared<GetBackupsUseCase>(repository)),
                                     std::make_shared<CreateBackupCubit>(std::make_shared<CreateBackupUseCase>(repository)),
                                     std::make_shared<RestoreBackupCubit>(std::make_shared<RestoreBackupUseCase>(repository))},
            backupsFolder());
        tab->resize(1000, 600);
        tab->show();
    }
    void TearDown() override
    {
        // The tab goes before the base fixture drops the service and the database that its cubits
        // reach through the repository.
        tab.reset();
        BackupsFixture::TearDown();
    }

    QAbstractItemModel *model() const { return tab->findChild<QTableView *>()->model(); }
    QString cell(int row, int column) const { return model()->index(row, column).data().toString(); }
    QPushButton *button(const QString &name) const { return tab->findChild<QPushButton *>(name); }
    QString notice() const
    {
        AppNotice *shown = AppNotice::current(tab.get());
        // Without a notice this gives an empty string, so a wait on a prefix goes on until one is
        // shown.
        return shown ? shown->text() : QString();
    }
    void takeBackupThroughTheTab()
    {
        button(QStringLiteral("backupNowButton"))->click();
        // Waits for exactly one row, so this serves only for the first backup of a test.
        ASSERT_EVENTUALLY_EQ(model()->rowCount(), 1, timeout);
    }

    std::unique_ptr<BackupsTab> tab;
};

TEST_F(BackupsTabTest, BackupNowShowsItsProgressThenTheBackupInTheList)
{
    addWeighings(20000, QStringLiteral("history"));
    ASSERT_EVENTUALLY(tab->findChild<QWidget *>(QStringLiteral("backupsEmptyText")) != nullptr, timeout);

    button(QStringLiteral("backupNowButton"))->click();
    // Nothing runs the event loop between the click and these two checks: the tab has to be busy
    // by the time click() returns.
    EXPECT_TRUE(tab->findChild<QWidget *>(QStringLiteral("backupsBusy"))->isVisible());
    EXPECT_FALSE(button(QStringLiteral("backupNowButton"))->isEnabled());
    ASSERT_EVENTUALLY_EQ(model()->rowCount(), 1, timeout);
    // The row may appear while the tab is still busy, so the idle state needs a wait of its own
    // before the button and the notice are checked.
    ASSERT_EVENTUALLY(!tab->isBusy(), timeout);

    EXPECT_FALSE(tab->findChild<QWidget *>(QStringLiteral("backupsBusy"))->isVisible());
    EXPECT_TRUE(button(QStringLiteral("backupNowButton"))->isEnabled());
    EXPECT_EQ(notice(), QStringLiteral("Sauvegarde effectuee : tarvelo-2025-03-01_08-00-00.db"));
    EXPECT_EQ(cell(0, BackupsTableModel::DateColumn), QStringLiteral("01/03/2025 08:00:00"));
    EXPECT_EQ(cell(0, BackupsTableModel::SizeColumn), BackupsTableModel::sizeText(QFileInfo(backupsFolder() + QStringLiteral("/tarvelo-2025-03-01_08-00-00.db")).size()));
    EXPECT_EQ(cell(0, BackupsTableModel::FileColumn), QStringLiteral("tarvelo-2025-03-01_08-00-00.db"));
}

TEST_F(BackupsTabTest, RestoreAsksFirstThenPutsTheBackupInPlace)
{
    addWeighings(2, QStringLiteral("kept"));
    takeBackupThroughTheTab();
    addWeighings(4, QStringLiteral("later"));
    // The restore gets a time of its own: the backup keeps 08-00-00 in its name and the file set
    // aside gets 09-45-00.
    clock->set(QDateTime(QDate(2025, 3, 1), QTime(9, 45)));

    // "Annuler" changes nothing.
    button(QStringLiteral("restoreBackupButton"))->click();
    QPointer<ConfirmationDialog> dialog = tab->findChild<ConfirmationDialog *>();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    // The first dialog has to be gone before the button is clicked again, or findChild could give
    // it back in place of the second one.
    ASSERT_EVENTUALLY(dialog.isNull(), timeout);
    EXPECT_EQ(count(databasePath(), QStringLiteral("weighings")), 6);

    button(QStringLiteral("restoreBackupButton"))->click();
    dialog = tab->findChild<ConfirmationDialog *>();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
    // The notice of the backup itself, "Sauvegarde effectuee", may still be showing; the longer
    // prefix "Sauvegarde du" matches only the one for the restore.
    ASSERT_EVENTUALLY(notice().startsWith(QStringLiteral("Sauvegarde du")), timeout);

    EXPECT_EQ(notice(), QStringLiteral("Sauvegarde du 01/03/2025 08:00:00 restauree ; l'ancienne base est conservee dans "
                                       "tarvelo-avant-restauration-2025-03-01_09-45-00.db"));
    // Of the 6 rows, the 4 added after the backup are gone. They are read through the
    // application's own connection, which has to serve the restored file.
    EXPECT_EQ(blockingWait(database->getAllWeighings()).size(), 2);
}

TEST_F(BackupsTabTest, ADamagedBackupIsRefusedWithAMessage)
{
    addWeighings(3000, QStringLiteral("current"));
    takeBackupThroughTheTab();
    damage(backupsFolder() + QStringLiteral("/tarvelo-2025-03-01_08-00-00.db"));
    // Taken after the backup and the damage, which touches only the copy, so a difference at the
    // end can come only from the refused restore.
    const QByteArray before = checksum(databasePath());

    // No row is selected here: with a single backup in the list, the button has to act on that
    // one.
    button(QStringLiteral("restoreBackupButton"))->click();
    tab->findChild<ConfirmationDialog *>()->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
    ASSERT_EVENTUALLY(notice().startsWith(QStringLiteral("Erreur: ")), timeout);

    EXPECT_TRUE(notice().startsWith(QStringLiteral("Erreur: Restauration refusee : la sauvegarde tarvelo-2025-03-01_08-00-00.db "
                                                   "n'est pas utilisable")))
        << notice().toStdString();
    EXPECT_EQ(checksum(databasePath()), before);
}
