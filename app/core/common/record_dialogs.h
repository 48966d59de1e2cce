#pragma once

#include "core/common/confirmation_dialog.h"
#include "core/common/record_table_view.h"

#include <QWidget>

#include <optional>

// Opens the form `Dialog` on `record`, or on a new record when there is none, and sends what it
// saves to `create` (a new record) or `update`. The dialog lives on `screen`.
template<typename Dialog, typename Record, typename CreateCubit, typename UpdateCubit>
void openRecordForm(std::optional<Record> record, CreateCubit &create, UpdateCubit &update, QWidget *screen)
{
    const bool isNew = !record.has_value();
    auto *dialog = new Dialog(std::move(record), [&create, &update, isNew](Record saved) {
        if (isNew) {
            create.call(std::move(saved));
        } else {
            update.call(std::move(saved));
        }
    }, screen);
    dialog->open();
}

// Asks `question` before a deletion and, once confirmed, sends the record's id to `remove`. A
// record that was never stored has no id: there is nothing to delete.
template<typename DeleteCubit>
void confirmRecordDeletion(const QString &question, std::optional<qint64> id, DeleteCubit &remove, QWidget *screen)
{
    auto *dialog = new ConfirmationDialog(QStringLiteral("Confirmer la suppression"), question, QStringLiteral("Supprimer"),
                                          QStringLiteral("color: %1;").arg(RecordTableView::dangerColor), screen);
    QObject::connect(dialog, &QDialog::accepted, screen, [&remove, id] {
        if (id) {
            remove.call(*id);
        }
    });
    dialog->open();
}
