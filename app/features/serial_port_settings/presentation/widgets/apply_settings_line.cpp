/*
 * Builds a strip that tells when saved port settings apply and, when given a callback, offers a
 * button that runs it. A click only calls the callback: the strip neither disables its button nor
 * hides itself, so its owner reports progress through setApplying.
 */
#include "features/serial_port_settings/presentation/widgets/apply_settings_line.h"

#include "core/common/app_label.h"

#include <QHBoxLayout>
#include <QPushButton>

ApplySettingsLine::ApplySettingsLine(std::function<void()> apply, QWidget *parent)
    : QFrame(parent), _text(new AppLabel(pendingText, this)), _apply(new QPushButton(QStringLiteral("Appliquer maintenant"), this))
{
    setObjectName(QStringLiteral("applySettingsLine"));
    setStyleSheet(QStringLiteral("#applySettingsLine { background: #fff8e1; border: 1px solid #ffb300; border-radius: 6px; }"));
    _text->setObjectName(QStringLiteral("applySettingsText"));
    _text->setWordWrap(true);
    _apply->setObjectName(QStringLiteral("applySettingsNowButton"));
    // This test has to come before the connect below, which moves `apply` into the click handler
    // and leaves the parameter unspecified.
    _apply->setVisible(static_cast<bool>(apply));
    connect(_apply, &QPushButton::clicked, this, [apply = std::move(apply)] {
        if (apply) {
            apply();
        }
    });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(_text, 1);
    layout->addWidget(_apply, 0, Qt::AlignVCenter);
}

void ApplySettingsLine::setApplying(bool applying)
{
    _apply->setEnabled(!applying);
}
