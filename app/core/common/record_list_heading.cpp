/*
 * Lays a title and a create button on one row. The callback is handed to the button, and the
 * object names come from the caller, so several headings can be told apart.
 */
#include "core/common/record_list_heading.h"

#include "core/common/app_label.h"
#include "core/common/app_primary_button.h"
#include "core/common/app_theme.h"

#include <QHBoxLayout>

RecordListHeading::RecordListHeading(const QString &title, const QString &createText, std::function<void()> create, const Names &names,
                                     QWidget *parent)
    : QWidget(parent)
{
    auto *titleLabel = new AppLabel(title, this);
    titleLabel->setObjectName(names.title);
    titleLabel->setStyleSheet(
        QStringLiteral("font-size: 22px; font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));
    auto *createButton = new AppPrimaryButton(createText, QStringLiteral("add"), std::move(create), this);
    createButton->setObjectName(names.create);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleLabel);
    // Takes up the spare width, which keeps the title left and the button right however wide the
    // row gets.
    layout->addStretch();
    layout->addWidget(createButton);
}
