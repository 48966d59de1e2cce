/*
 * Swaps widgets through a ContentSlot and covers the change with a fading snapshot. The snapshot
 * is taken first, while the old widget is still shown and has its geometry.
 */
#include "core/common/cross_fade_slot.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

CrossFadeSlot::CrossFadeSlot(QBoxLayout *layout) : _slot(layout) {}

void CrossFadeSlot::swap(QWidget *next)
{
    // A hidden or zero-sized widget has nothing to picture, so the swap is then immediate.
    if (QWidget *old = _slot.current(); old && old->isVisible() && !old->size().isEmpty()) {
        _fadeOut(old);
    }
    _slot.swap(next);
    if (_picture) {
        // The new widget was added later and would otherwise lie above the picture.
        _picture->raise();
    }
}

void CrossFadeSlot::_fadeOut(QWidget *old)
{
    // A swap during a fade drops the earlier picture, so two never pile up.
    if (_picture) {
        _picture->deleteLater();
    }
    QWidget *host = old->parentWidget();
    _picture = new QLabel(host);
    _picture->setObjectName(QStringLiteral("crossFadePicture"));
    _picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    _picture->setPixmap(old->grab());
    _picture->setGeometry(old->geometry());
    auto *opacity = new QGraphicsOpacityEffect(_picture);
    _picture->setGraphicsEffect(opacity);
    auto *fade = new QPropertyAnimation(opacity, "opacity", _picture);
    fade->setDuration(fadeMilliseconds);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, _picture, &QObject::deleteLater);
    _picture->show();
    fade->start();
}
