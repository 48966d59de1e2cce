/*
 * Builds a tab page with a heading and a button on one row. The widgets are children of the form,
 * which deletes them.
 */
#include "features/serial_port_settings/presentation/config_pesee_form.h"

#include "core/common/app_primary_button.h"
#include "core/common/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ConfigPeseeForm::ConfigPeseeForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigPeseeForm"));
    auto *heading = new QLabel(QStringLiteral("Champs du formulaire de pesée"), this);
    heading->setObjectName(QStringLiteral("configPeseeHeading"));
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));
    auto *newField = new AppPrimaryButton(QStringLiteral("Nouveau champ"), QStringLiteral("add"), [] {}, this);
    newField->setObjectName(QStringLiteral("newFieldButton"));

    auto *headingRow = new QHBoxLayout;
    headingRow->addWidget(heading);
    // Takes up the spare width, pushing the button to the right edge.
    headingRow->addStretch();
    headingRow->addWidget(newField);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    // The outer layout takes ownership of the row, which was created without a parent.
    layout->addLayout(headingRow);
    // Takes up the spare height so that the row stays at the top.
    layout->addStretch();
}
