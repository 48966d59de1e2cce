/*
 * Stacks a tinted icon square and three text labels in a vertical layout, all built once from the
 * given content. The card has no setters, so showing another figure takes a new card.
 */
#include "features/home/presentation/widgets/summary_card.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"

#include <QVBoxLayout>

namespace {
AppLabel *cardText(const QString &text, const QString &objectName, const QString &style, QWidget *parent)
{
    auto *label = new AppLabel(text, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(style);
    return label;
}
} // namespace

SummaryCard::SummaryCard(const Content &content, const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    // A QWidget subclass does not paint a style sheet background by itself without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object, so the white fill and the border do not spread to the
    // labels inside; the object name must therefore be usable as a style sheet identifier.
    setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid #E0E9E0; border-radius: 12px; }").arg(objectName));

    auto *icon = new AppLabel(this);
    icon->setPixmap(AppIcon::pixmap(content.icon, content.color, 24));
    // A 24 pixel icon centred in 44 leaves 10 pixels of tint on each side.
    icon->setFixedSize(44, 44);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, 30); border-radius: 8px;")
                            .arg(content.color.red())
                            .arg(content.color.green())
                            .arg(content.color.blue()));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(6);
    layout->addWidget(icon);
    layout->addWidget(cardText(content.value, QStringLiteral("cardValue"),
                               QStringLiteral("font-size: 26px; font-weight: bold; color: %1;").arg(content.color.name()), this));
    layout->addWidget(cardText(content.label, QStringLiteral("cardLabel"), QStringLiteral("font-size: 14px;"), this));
    layout->addWidget(cardText(content.subLabel, QStringLiteral("cardSubLabel"), QStringLiteral("font-size: 12px; color: grey;"), this));
}
