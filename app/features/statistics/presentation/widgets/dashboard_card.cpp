/*
 * Builds a card by appending lines to one vertical layout, so the order of the add calls is the
 * order on screen. The colour given at construction is used by icons and by the figures that ask
 * for it.
 */
#include "features/statistics/presentation/widgets/dashboard_card.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

DashboardCard::DashboardCard(const QString &objectName, QColor color, QWidget *parent)
    : QFrame(parent), _color(color), _lines(new QVBoxLayout(this))
{
    setObjectName(objectName);
    // The selector names the class, so the border and background apply to the card and not to the
    // labels inside it.
    setStyleSheet(QStringLiteral("DashboardCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    _lines->setContentsMargins(16, 16, 16, 16);
    _lines->setSpacing(6);
}

void DashboardCard::addHeading(const QString &icon, const QString &title)
{
    auto *heading = new QHBoxLayout;
    auto *picture = new AppLabel(this);
    picture->setPixmap(AppIcon::pixmap(icon, _color, 20));
    auto *text = new AppLabel(title, this);
    text->setObjectName(QStringLiteral("title"));
    text->setStyleSheet(QStringLiteral("color: #616161; font-size: 14px;"));
    heading->addWidget(picture);
    heading->addWidget(text, 1);
    _lines->addLayout(heading);
}

void DashboardCard::addIcon(const QString &icon)
{
    auto *picture = new AppLabel(this);
    picture->setPixmap(AppIcon::pixmap(icon, _color, 28));
    picture->setAlignment(Qt::AlignCenter);
    _lines->addWidget(picture);
}

// The card owns the returned label; the caller may still adjust it, for instance its alignment.
AppLabel *DashboardCard::addFigure(const QString &objectName, const QString &text, int pixelSize, bool bold, bool coloured)
{
    auto *label = new AppLabel(text, this);
    label->setObjectName(objectName);
    // With size 26, bold and coloured set, a card of colour 0xFF1976D2 gives "color: #1976d2;
    // font-size: 26px; font-weight: 700;".
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                             .arg(coloured ? _color.name() : QStringLiteral("#757575"))
                             .arg(pixelSize)
                             .arg(bold ? 700 : 400));
    _lines->addWidget(label);
    return label;
}
