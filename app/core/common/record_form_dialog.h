#pragma once

#include <QDialog>

#include <functional>

// The frame of a dialog that creates or edits one record: a modal dialog of fixed width that goes
// away once closed, its title as a heading, the fields one under the other, then "Annuler" and the
// save button, which runs `save`.
class RecordFormDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 500;
    static constexpr int margin = 24;
    // The width of a field that fills the dialog's row.
    static constexpr int fieldWidth = dialogWidth - 2 * margin;

protected:
    RecordFormDialog(const QString &objectName, const QString &title, const QString &headingObjectName, QWidget *parent);

    // Lays the fields out under the heading, with the buttons last.
    void setFields(const QList<QWidget *> &fields, const QString &saveText, std::function<void()> save);

private:
    QWidget *_heading;
};
