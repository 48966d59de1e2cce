#pragma once

#include "features/backups/domain/entities/backup_entry.h"

#include <QAbstractTableModel>
#include <QList>

// The backups of the "Autres" tab, newest first: the moment it was taken ("dd/MM/yyyy HH:mm:ss"),
// its size ("12.3 Mo", "840.0 Ko"), its file name, and an actions column that holds no data (the
// view puts the "Restaurer" button there).
class BackupsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { DateColumn, SizeColumn, FileColumn, ActionsColumn, ColumnCount };

    explicit BackupsTableModel(QObject *parent = nullptr);

    void setBackups(QList<BackupEntry> backups);
    const BackupEntry &backupAt(int row) const { return _backups.at(row); }

    static QString sizeText(qint64 bytes);
    static QString dateText(const QDateTime &moment);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<BackupEntry> _backups;
};
