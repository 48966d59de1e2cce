/*
 * Builds the frame shared by the home page's boxes: a title row above a body that the box's user
 * fills. Both inner layouts start without a parent and are taken over by the outer one.
 */
#include "features/home/presentation/widgets/home_box.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HomeBox::HomeBox(const QString &icon, const QString &title, QColor color, const QString &objectName, QWidget *parent)
    : QWidget(parent), _titleRow(new QHBoxLayout), _body(new QVBoxLayout)
{
    setObjectName(objectName);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and background off the child widgets.
    setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #E0E9E0; border-radius: 12px; }").arg(objectName));
    auto *iconLabel = new AppLabel(this);
    iconLabel->setPixmap(AppIcon::pixmap(icon, color, 22));
    auto *titleLabel = new AppLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("boxTitle"));
    titleLabel->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: %1;").arg(color.name()));
    // The member is a plain QLayout, which has no addStretch; the cast holds because the
    // initializer creates a QHBoxLayout.
    auto *row = static_cast<QHBoxLayout *>(_titleRow);
    row->addWidget(iconLabel);
    row->addWidget(titleLabel);
    row->addStretch();
    _body->setSpacing(8);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addLayout(row);
    layout->addLayout(_body);
    layout->addStretch();
}

void HomeBox::addToTitleRow(QWidget *widget)
{
    // Lands after the stretch added in the constructor, hence at the right end.
    _titleRow->addWidget(widget);
}
