#include "features/client_display/presentation/digits_glow_effect.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// One pass of a box blur of the alpha channel along rows (or columns), radius `r`.
void boxBlurAlpha(QImage &image, int r, bool alongRows)
{
    const int lines = alongRows ? image.height() : image.width();
    const int length = alongRows ? image.width() : image.height();
    std::vector<int> alpha(static_cast<size_t>(length));
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) -> QRgb & {
            return alongRows ? reinterpret_cast<QRgb *>(image.scanLine(line))[i] : reinterpret_cast<QRgb *>(image.scanLine(i))[line];
        };
        for (int i = 0; i < length; ++i) {
            alpha[static_cast<size_t>(i)] = qAlpha(at(i));
        }
        int sum = 0;
        for (int i = -r; i <= r; ++i) {
            sum += (i >= 0 && i < length) ? alpha[static_cast<size_t>(i)] : 0;
        }
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(0, 0, 0, sum / window);
            const int leaving = i - r;
            const int entering = i + r + 1;
            sum += (entering < length ? alpha[static_cast<size_t>(entering)] : 0) - (leaving >= 0 ? alpha[static_cast<size_t>(leaving)] : 0);
        }
    }
}

} // namespace

DigitsGlowEffect::DigitsGlowEffect(QColor colour, int radius, QObject *parent)
    : QGraphicsEffect(parent), _colour(std::move(colour)), _radius(radius)
{
}

QRectF DigitsGlowEffect::boundingRectFor(const QRectF &rect) const
{
    return rect.adjusted(-_radius, -_radius, _radius, _radius);
}

void DigitsGlowEffect::draw(QPainter *painter)
{
    QPoint offset;
    const QPixmap digits = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    if (digits.isNull()) {
        return;
    }
    const QSize small = (digits.size() / downscale).expandedTo(QSize(1, 1));
    QImage glow = digits.toImage().scaled(small, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes each way come close to a gaussian blur.
    const int passRadius = std::max(1, _radius / downscale / 3);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurAlpha(glow, passRadius, true);
        boxBlurAlpha(glow, passRadius, false);
    }
    {
        QPainter tint(&glow);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(glow.rect(), _colour);
    }
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRect(offset, digits.size() / digits.devicePixelRatio()), glow);
    painter->drawPixmap(offset, digits);
    painter->setWorldTransform(world);
}
