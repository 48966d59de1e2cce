/*
 * Paints the label's glow first and the label over it, with bounds widened by the glow radius to
 * make room for it.
 */
#include "features/client_display/presentation/digits_glow_effect.h"

#include "features/client_display/presentation/digits_label.h"

#include <QPainter>

DigitsGlowEffect::DigitsGlowEffect(DigitsLabel *digits) : QGraphicsEffect(digits), _digits(digits)
{
}

QRectF DigitsGlowEffect::boundingRectFor(const QRectF &rect) const
{
    // The guarded pointer is null once the label is destroyed.
    const int radius = _digits ? _digits->glowRadius() : 0;
    return rect.adjusted(-radius, -radius, radius, radius);
}

void DigitsGlowEffect::draw(QPainter *painter)
{
    if (_digits) {
        _digits->paintGlow(painter);
    }
    drawSource(painter);
}
