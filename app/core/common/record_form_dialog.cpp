/*
 * Builds a form dialog in two steps. The constructor sets up the window and creates the heading,
 * but lays nothing out; a derived class then creates its fields and passes them to setFields,
 * which places the heading, the fields and the buttons. Until that call the dialog has no layout.
 */
#include "core/common/record_form_dialog.h"

#include "core/common/app_cancel_button.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "core/common/app_validation_button.h"
#include "core/constants/app_gaps.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RecordFormDialog::RecordFormDialog(const QString &objectName, const QString &title, const QString &headingObjectName,
                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedWidth(dialogWidth);
    setWindowTitle(title);
    auto *heading = new AppLabel(title, this);
    heading->setObjectName(headingObjectName);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));
    // Kept for setFields, which puts it at the top of the layout.
    _heading = heading;
}

void RecordFormDialog::setFields(const QList<QWidget *> &fields, const QString &saveText, std::function<void()> save)
{
    auto *cancel = new AppCancelButton(QStringLiteral("Annuler"), [this] { reject(); }, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // The button starts enabled and only runs the callback: closing the dialog after a save is up
    // to that callback.
    auto *saveButton = new AppValidationButton(std::move(save), true, saveText, this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addSpacing(AppGaps::medium);
    buttons->addWidget(saveButton);

    // A widget can hold only one layout, so setFields is to be called once per dialog.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(AppGaps::large);
    layout->addWidget(_heading);
    for (QWidget *field : fields) {
        // Adding a field to the layout makes the dialog its parent, so the fields are deleted with
        // it.
        layout->addWidget(field);
    }
    layout->addLayout(buttons);
}
