/*
 * Builds one push button per action, in the order given, and adds it to the body inherited from
 * HomeBox. Whether the action carries a tap function decides the state of its row: with one the
 * button is enabled and runs it on a click, without one it is disabled and takes the grey colours.
 */
#include "features/home/presentation/widgets/quick_actions_box.h"

#include "core/common/app_icon.h"
#include "core/common/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *actionRow(const QuickActionsBox::Action &action, QWidget *parent)
{
    // The arrow is a plain pixmap that does not follow the button's state, so its colour is chosen
    // once below.
    const QColor disabled = QColor::fromRgba(AppTheme::disabledText);
    auto *button = new QPushButton(AppIcon::icon(action.icon, action.color, 20, disabled), action.text, parent);
    button->setObjectName(action.objectName);
    button->setCursor(Qt::PointingHandCursor);
    // The alpha of 25 out of 255 tints the row with about a tenth of the action's colour.
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 12px; border: none; border-radius: 8px;"
                                         " font-weight: 600; color: %1; background: rgba(%2, %3, %4, 25); }"
                                         "QPushButton:disabled { color: %5; background: %6; }")
                              .arg(action.color.name())
                              .arg(action.color.red())
                              .arg(action.color.green())
                              .arg(action.color.blue())
                              .arg(AppTheme::css(AppTheme::disabledText), AppTheme::css(AppTheme::disabledFill)));
    auto *arrow = new QLabel(button);
    arrow->setPixmap(AppIcon::pixmap(QStringLiteral("arrow_forward_ios"), action.tap ? action.color : disabled, 14));
    // Lets a click on the arrow reach the button underneath.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 12, 0);
    layout->addStretch();
    layout->addWidget(arrow);
    button->setEnabled(bool(action.tap));
    // An empty std::function would throw when called; a filled one is copied into the connection,
    // so the list of actions need not outlive the constructor.
    if (action.tap) {
        QObject::connect(button, &QPushButton::clicked, button, action.tap);
    }
    return button;
}

} // namespace

QuickActionsBox::QuickActionsBox(const QList<Action> &actions, QWidget *parent)
    : HomeBox(QStringLiteral("bolt"), QStringLiteral("Actions rapides"), QColor::fromRgba(AppTheme::primaryColor),
              QStringLiteral("quickActionsBox"), parent)
{
    for (const Action &action : actions) {
        body()->addWidget(actionRow(action, this));
    }
}
