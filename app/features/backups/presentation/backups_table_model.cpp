/*
 * Serves a flat, read-only table from a list of backups that is replaced as a whole. Rows keep the
 * order they are given, as no sorting is done here. The size and date texts are static, so
 * messages outside the table can use the same wording.
 */
#include "features/backups/presentation/backups_table_model.h"

BackupsTableModel::BackupsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void BackupsTableModel::setBackups(QList<BackupEntry> backups)
{
    // The list must change between these two calls, so that views drop their old indexes and read
    // the rows again.
    beginResetModel();
    _backups = std::move(backups);
    endResetModel();
}

QString BackupsTableModel::sizeText(qint64 bytes)
{
    // Units are steps of 1024: 860160 bytes give "840.0 Ko", 1048576 give "1.0 Mo", and an empty
    // file gives "0.0 Ko".
    constexpr double kilo = 1024.0;
    if (bytes >= kilo * kilo) {
        return QString::number(double(bytes) / (kilo * kilo), 'f', 1) + QStringLiteral(" Mo");
    }
    return QString::number(double(bytes) / kilo, 'f', 1) + QStringLiteral(" Ko");
}

QString BackupsTableModel::dateText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

int BackupsTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : int(_backups.size());
}

int BackupsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BackupsTableModel::data(const QModelIndex &index, int role) const
{
    // checkIndex also rejects rows and columns out of range, so the at() below cannot overrun.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const BackupEntry &backup = _backups.at(index.row());
    switch (index.column()) {
    case DateColumn:
        return dateText(backup.takenAt);
    case SizeColumn:
        return sizeText(backup.sizeBytes);
    case FileColumn:
        return backup.fileName;
    default:
        return {};
    }
}

QVariant BackupsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case DateColumn:
        return QStringLiteral("Date");
    case SizeColumn:
        return QStringLiteral("Taille");
    case FileColumn:
        return QStringLiteral("Fichier");
    case ActionsColumn:
        return QStringLiteral("Actions");
    default:
        return {};
    }
}
