#include "features/client_display/presentation/digits_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {

// A device coordinate split into its whole pixel and the quarter pixels past it.
std::pair<int, int> snapAxis(qreal value)
{
    int pixel = static_cast<int>(std::floor(value));
    int steps = qRound((value - pixel) * DigitGlyphCache::subpixelSteps);
    if (steps == DigitGlyphCache::subpixelSteps) {
        ++pixel;
        steps = 0;
    }
    return {pixel, steps};
}

} // namespace

DigitsLabel::DigitsLabel(QColor glowColour, int glowRadius, QWidget *parent)
    : AppLabel(parent), _glowRadius(glowRadius), _glyphs(std::move(glowColour), glowRadius)
{
}

void DigitsLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawEach(painter, &DigitGlyphCache::Glyph::shape);
}

void DigitsLabel::paintGlow(QPainter *painter)
{
    drawEach(*painter, &DigitGlyphCache::Glyph::glow);
}

void DigitsLabel::drawEach(QPainter &painter, DigitGlyphCache::PlacedImage DigitGlyphCache::Glyph::*part)
{
    const QTransform fromDevice = painter.deviceTransform().inverted();
    for (const PlacedGlyph &placed : placeGlyphs(painter)) {
        const DigitGlyphCache::PlacedImage &image = placed.glyph.*part;
        painter.drawImage(fromDevice.map(QPointF(placed.pen + image.offset)), image.image);
    }
}

// Each character is copied to a whole device pixel, from an image drawn at the quarter pixel
// where the pen falls.
QList<DigitsLabel::PlacedGlyph> DigitsLabel::placeGlyphs(const QPainter &painter)
{
    _glyphs.setStyle(font(), palette().color(foregroundRole()), painter.device()->devicePixelRatio());
    const QTransform toDevice = painter.deviceTransform();
    const QList<QPointF> pens = penPositions();
    QList<PlacedGlyph> placed;
    for (qsizetype i = 0; i < pens.size(); ++i) {
        const QPointF devicePen = toDevice.map(pens.at(i));
        const auto [x, stepsX] = snapAxis(devicePen.x());
        const auto [y, stepsY] = snapAxis(devicePen.y());
        // A copy (the images are shared): making a glyph may move the others in the cache.
        placed.append({QPoint(x, y), _glyphs.glyph(text().at(i), QPoint(stepsX, stepsY))});
    }
    return placed;
}

// As a label lays out one line of plain text: the line's advance and its ascent plus descent
// placed in the contents by the alignment.
QList<QPointF> DigitsLabel::penPositions() const
{
    const QString shown = text();
    const QFontMetricsF metrics(font());
    const QRectF area = QRectF(contentsRect()).adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment aligned = QStyle::visualAlignment(layoutDirection(), alignment());

    QList<qreal> advances;
    qreal width = 0;
    for (const QChar character : shown) {
        advances.append(metrics.horizontalAdvance(character));
        width += advances.last();
    }
    const qreal height = metrics.ascent() + metrics.descent();
    qreal x = area.left();
    if (aligned & Qt::AlignRight) {
        x = area.left() + area.width() - width;
    } else if (aligned & Qt::AlignHCenter) {
        x = area.left() + (area.width() - width) / 2;
    }
    qreal top = area.top();
    if (aligned & Qt::AlignBottom) {
        top = area.top() + area.height() - height;
    } else if (aligned & Qt::AlignVCenter) {
        top = area.top() + (area.height() - height) / 2;
    }
    QList<QPointF> pens;
    for (const qreal advance : advances) {
        pens.append(QPointF(x, top + metrics.ascent()));
        x += advance;
    }
    return pens;
}
