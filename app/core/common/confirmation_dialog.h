#pragma once

#include <QDialog>

// A small question with "Annuler" and one confirming action. It is opened without blocking
// (open()); `accepted()` means the user confirmed. It deletes itself once closed.
class ConfirmationDialog : public QDialog {
    Q_OBJECT
public:
    // `confirmStyle` is the style sheet of the confirming button.
    ConfirmationDialog(const QString &title, const QString &text, const QString &confirmText,
                       const QString &confirmStyle, QWidget *parent);
};
