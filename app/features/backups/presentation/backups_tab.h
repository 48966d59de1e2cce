#pragma once

#include "features/backups/presentation/cubits/create_backup_cubit.h"
#include "features/backups/presentation/cubits/get_backups_cubit.h"
#include "features/backups/presentation/cubits/restore_backup_cubit.h"

#include <QWidget>

#include <memory>

class AppLabel;
class BackupsTableModel;
class QPushButton;
class RecordTableView;

// The "Autres" settings tab: the backups of the database. "Sauvegarder maintenant" takes one,
// the list shows the backups with their dates and sizes, and "Restaurer" on a row puts that
// backup in place after a confirmation (the program then opens the database again and asks for
// a new log-in). While a backup or a restore runs, a busy line shows and the buttons are off.
// It owns its three state holders and loads the list as soon as it is built.
class BackupsTab : public QWidget {
    Q_OBJECT
public:
    struct StateHolders {
        std::shared_ptr<GetBackupsCubit> getBackups;
        std::shared_ptr<CreateBackupCubit> createBackup;
        std::shared_ptr<RestoreBackupCubit> restoreBackup;
    };

    // `folderPath`: where the backups are, told to the user.
    BackupsTab(StateHolders holders, const QString &folderPath, QWidget *parent = nullptr);

    bool isBusy() const;

private:
    void _showBackups(const GetBackupsState &state);
    void _showRows(const QList<BackupEntry> &backups);
    void _confirmRestore(const BackupEntry &backup);
    void _observeOperations();
    void _showBusy();
    void _reload();

    StateHolders _holders;
    BackupsTableModel *_model;
    RecordTableView *_table;
    QWidget *_busyLine;
    AppLabel *_busyText;
};
