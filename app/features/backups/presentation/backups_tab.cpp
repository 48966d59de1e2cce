/*
 * Shows the backups in a table and drives three state holders: one loads the list, one takes a
 * backup, one restores. Clicks only call a holder; what the user sees then comes from the
 * observers, which redraw from the holder's state. The end of a backup, good or bad, loads the
 * list again, and a new list rebuilds the rows with their restore buttons. The two operations
 * share one busy state, which turns off the backup button and the restore buttons together. The
 * observers are attached before the first load, so its states reach the table.
 */
#include "features/backups/presentation/backups_tab.h"

#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/app_theme.h"
#include "core/common/confirmation_dialog.h"
#include "core/common/loading_widget.h"
#include "core/common/record_list_heading.h"
#include "core/common/record_table_view.h"
#include "core/utils/overloaded.h"
#include "features/backups/presentation/backups_table_model.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Date, size and file share the width 3:2:5; the actions column is fixed.
const QList<RecordTableView::ColumnWidth> columnWidths = {{3, 0}, {2, 0}, {5, 0}, {0, 130}};
} // namespace

// The initialisers depend on each other in the order the members are declared: the table needs the
// model, and the busy text needs the busy line as its parent.
BackupsTab::BackupsTab(StateHolders holders, const QString &folderPath, QWidget *parent)
    : QWidget(parent), _holders(std::move(holders)), _model(new BackupsTableModel(this)),
      _table(new RecordTableView(_model, columnWidths, QStringLiteral("backups"), this)), _busyLine(new QWidget(this)),
      _busyText(new AppLabel(_busyLine))
{
    setObjectName(QStringLiteral("BackupsTab"));
    _table->setRetryText(QStringLiteral("Reessayer"));

    // The count is filled in first and the path last, so a percent sign followed by a digit in the
    // folder's name is not taken for a place marker.
    auto *explanation = new AppLabel(QStringLiteral("Une sauvegarde est faite au premier demarrage de chaque jour et a la fermeture du "
                                                    "programme ; les %1 dernieres sont gardees dans %2.")
                                         .arg(keptBackupCount)
                                         .arg(QDir::toNativeSeparators(folderPath)),
                                     this);
    explanation->setObjectName(QStringLiteral("backupsExplanation"));
    explanation->setWordWrap(true);

    auto *busyLayout = new QHBoxLayout(_busyLine);
    busyLayout->setContentsMargins(0, 0, 0, 0);
    busyLayout->addWidget(new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor), _busyLine));
    busyLayout->addWidget(_busyText, 1);
    _busyLine->setObjectName(QStringLiteral("backupsBusy"));
    _busyText->setObjectName(QStringLiteral("backupsBusyText"));
    _busyLine->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    // The button name given here is the one _showBusy looks up to turn the button off; change both
    // together.
    layout->addWidget(new RecordListHeading(QStringLiteral("Sauvegardes"), QStringLiteral("Sauvegarder maintenant"),
                                            [this] { _holders.createBackup->call(); },
                                            {QStringLiteral("backupsTitle"), QStringLiteral("backupNowButton")}, this));
    layout->addWidget(explanation);
    layout->addWidget(_busyLine);
    layout->addWidget(_table, 1);

    // Observers come before _reload, otherwise the loading state of the first call could pass
    // unseen.
    _observeOperations();
    _holders.getBackups->observe(this, [this](const auto &) { _showBackups(_holders.getBackups->state()); });
    _reload();
}

// True while either operation is in its loading state. Loading the list does not count, so the
// buttons are not turned off by a refresh.
bool BackupsTab::isBusy() const
{
    return _holders.createBackup->is<CreateBackupLoading>() || _holders.restoreBackup->is<RestoreBackupLoading>();
}

void BackupsTab::_reload()
{
    _holders.getBackups->call();
}

void BackupsTab::_observeOperations()
{
    // Every state goes through _showBusy, which reads the holders rather than the state it is
    // called for, so the line and the buttons follow both operations whichever one changed.
    _holders.createBackup->observe(
        this, Overloaded{[this](const CreateBackupInitial &) { _showBusy(); }, [this](const CreateBackupLoading &) { _showBusy(); },
                         [this](const CreateBackupSuccess &done) {
                             _showBusy();
                             AppNotice::showSuccess(this, QStringLiteral("Sauvegarde effectuee : %1").arg(done.backup.fileName));
                             _reload();
                         },
                         [this](const CreateBackupFailed &failed) {
                             _showBusy();
                             AppNotice::showError(this, QStringLiteral("Erreur: ") + failed.failure.message());
                             // The list is read again after a failure too, so the table shows what
                             // the folder really holds.
                             _reload();
                         }});
    // After a restore the main screen opens the database again and shows the log-in; the notice
    // belongs to the window and stays.
    _holders.restoreBackup->observe(
        this, Overloaded{[this](const RestoreBackupInitial &) { _showBusy(); }, [this](const RestoreBackupLoading &) { _showBusy(); },
                         [this](const RestoreBackupSuccess &done) {
                             _showBusy();
                             AppNotice::showSuccess(this, QStringLiteral("Sauvegarde du %1 restauree ; l'ancienne base est conservee dans %2")
                                                              .arg(BackupsTableModel::dateText(done.restored.backup.takenAt),
                                                                   QFileInfo(done.restored.keptCurrentPath).fileName()));
                         },
                         [this](const RestoreBackupFailed &failed) {
                             _showBusy();
                             AppNotice::showError(this, QStringLiteral("Erreur: ") + failed.failure.message());
                         }});
}

void BackupsTab::_showBusy()
{
    const bool restoring = _holders.restoreBackup->is<RestoreBackupLoading>();
    const bool busy = isBusy();
    // The text is set even when the line is about to be hidden. Without a restore running it falls
    // back to the backup wording, which is seen only if a backup is running.
    _busyText->setText(restoring ? QStringLiteral("Restauration en cours...") : QStringLiteral("Sauvegarde en cours..."));
    _busyLine->setVisible(busy);
    if (auto *backupNow = findChild<QPushButton *>(QStringLiteral("backupNowButton"))) {
        backupNow->setEnabled(!busy);
    }
    // Covers the rows that exist now. Rows built later, while an operation runs, take their state
    // from isBusy in _showRows.
    for (auto *restore : _table->findChildren<QPushButton *>(QStringLiteral("restoreBackupButton"))) {
        restore->setEnabled(!busy);
    }
}

void BackupsTab::_showBackups(const GetBackupsState &state)
{
    const auto *success = std::get_if<GetBackupsSuccess>(&state);
    // The model is filled before the view is told what to show. In any state but success it gets
    // an empty list, so no old row, nor its restore button, stays behind a loading or error
    // display.
    _showRows(success ? success->backups : QList<BackupEntry>());
    std::visit(Overloaded{[this](const GetBackupsInitial &) { _table->showRows(); },
                          [this](const GetBackupsLoading &) { _table->showLoading(); },
                          [this](const GetBackupsSuccess &loaded) {
                              if (loaded.backups.isEmpty()) {
                                  _table->showEmpty(QStringLiteral("Aucune sauvegarde"));
                              } else {
                                  _table->showRows();
                              }
                          },
                          [this](const GetBackupsFailure &failed) { _table->showError(failed.failure.message(), [this] { _reload(); }); }},
               state);
}

void BackupsTab::_showRows(const QList<BackupEntry> &backups)
{
    _model->setBackups(backups);
    for (int row = 0; row < _model->rowCount(); ++row) {
        // A copy, not a reference: the click handler keeps it, and the next setBackups replaces
        // the model's list. The button therefore restores the backup its row showed, whatever the
        // row numbers have become.
        const BackupEntry backup = _model->backupAt(row);
        auto *restore = new QPushButton(QStringLiteral("Restaurer"));
        restore->setObjectName(QStringLiteral("restoreBackupButton"));
        restore->setCursor(Qt::PointingHandCursor);
        restore->setEnabled(!isBusy());
        connect(restore, &QPushButton::clicked, this, [this, backup] { _confirmRestore(backup); });
        // The actions column has no data in the model; the button is laid over its cell.
        // setBackups resets the model, so the buttons have to be set again after it.
        _table->setIndexWidget(_model->index(row, BackupsTableModel::ActionsColumn), restore);
    }
}

// Nothing is restored until the dialog is accepted; closing it otherwise leaves the database
// alone.
void BackupsTab::_confirmRestore(const BackupEntry &backup)
{
    auto *dialog = new ConfirmationDialog(
        QStringLiteral("Restaurer la sauvegarde"),
        QStringLiteral("La base actuelle sera remplacee par la sauvegarde du %1. Elle sera d'abord conservee dans un fichier "
                       "tarvelo-avant-restauration a cote de la base. Le programme ouvrira ensuite la base restauree et "
                       "demandera une nouvelle connexion.")
            .arg(BackupsTableModel::dateText(backup.takenAt)),
        QStringLiteral("Restaurer"), QStringLiteral("color: %1;").arg(RecordTableView::dangerColor), this);
    // The entry is captured by value because open() returns at once: the answer comes after this
    // method has ended, when the reference it was given may be gone.
    connect(dialog, &QDialog::accepted, this, [this, backup] { _holders.restoreBackup->call(backup); });
    dialog->open();
}
