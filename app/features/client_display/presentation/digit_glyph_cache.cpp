/*
 * Turns a character into two images, its sharp shape and its blurred glow, and keeps both in
 * hashes so that a repeated request is a lookup. glyph() has drawCharacter() paint the shape on a
 * padded canvas, passes that whole canvas to glowOf(), then cuts the shape down to its visible
 * pixels. Shapes are kept per character and quarter-pixel position, glows per character alone.
 * setStyle() must come before glyph(), because the images are drawn with the font, colour and
 * pixel ratio it stores.
 */
#include "features/client_display/presentation/digit_glyph_cache.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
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
        // The alphas are copied out first, because the results overwrite pixels that later windows
        // still have to read.
        for (int i = 0; i < length; ++i) {
            alpha[static_cast<size_t>(i)] = qAlpha(at(i));
        }
        int sum = 0;
        for (int i = -r; i <= r; ++i) {
            sum += (i >= 0 && i < length) ? alpha[static_cast<size_t>(i)] : 0;
        }
        // The sum slides along instead of being added up again for each pixel, and places outside
        // the line count as 0. With r = 1, alphas 0, 90, 0 give a sum of 90 at all three places,
        // so each becomes 30.
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(0, 0, 0, sum / window);
            const int leaving = i - r;
            const int entering = i + r + 1;
            sum += (entering < length ? alpha[static_cast<size_t>(entering)] : 0) - (leaving >= 0 ? alpha[static_cast<size_t>(leaving)] : 0);
        }
    }
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect opaqueBounds(const QImage &image)
{
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // `right` is still -1 when no pixel is visible, as for a space, and the result is then a null
    // rectangle.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The radius of one of the three passes, in pixels of the reduced image: a glow of 24 gives 24 / 4
// / 3 = 2. The minimum of 1 keeps some blur when the division yields 0.
int passRadiusFor(int glowRadius)
{
    return std::max(1, glowRadius / DigitGlyphCache::glowDownscale / 3);
}

} // namespace

DigitGlyphCache::DigitGlyphCache(QColor glowColour, int glowRadius) : _glowColour(std::move(glowColour)), _glowRadius(glowRadius)
{
}

void DigitGlyphCache::setStyle(const QFont &font, const QColor &colour, qreal devicePixelRatio)
{
    // The stored ratio starts at 0, so the first call with a real ratio gets past this test.
    if (font == _font && colour == _colour && devicePixelRatio == _devicePixelRatio) {
        return;
    }
    _font = font;
    _colour = colour;
    _devicePixelRatio = devicePixelRatio;
    _glyphs.clear();
    _glows.clear();
}

const DigitGlyphCache::Glyph &DigitGlyphCache::glyph(QChar character, QPoint subpixel)
{
    const Key key{character, subpixel};
    auto found = _glyphs.constFind(key);
    if (found == _glyphs.cend()) {
        const PlacedImage canvas = drawCharacter(character, subpixel);
        // A quarter of a pixel is lost in the blur: the glow made at the first position serves all.
        auto glow = _glows.constFind(character);
        if (glow == _glows.cend()) {
            glow = _glows.insert(character, PlacedImage{glowOf(canvas.image), canvas.offset});
        }
        const QRect visible = opaqueBounds(canvas.image);
        // The offset moves with the cut, so the shape still lands in the same place. The glow
        // keeps the offset of the full canvas, which is the same for every quarter-pixel position.
        Glyph made{{visible.isEmpty() ? QImage() : canvas.image.copy(visible), canvas.offset + visible.topLeft()}, *glow};
        made.shape.image.setDevicePixelRatio(_devicePixelRatio);
        found = _glyphs.insert(key, made);
        ++_renderCount;
    }
    return *found;
}

int DigitGlyphCache::deviceGlowRadius() const
{
    return qRound(_glowRadius * _devicePixelRatio);
}

// The character drawn as text would draw it, with room around it for the glow.
DigitGlyphCache::PlacedImage DigitGlyphCache::drawCharacter(QChar character, QPoint subpixel) const
{
    const QString text(character);
    const QFontMetricsF metrics(_font);
    const qreal ratio = _devicePixelRatio;
    const QRectF logicalBox = metrics.boundingRect(text).united(
        QRectF(0, -metrics.ascent(), metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()));
    const QRectF deviceBox(logicalBox.topLeft() * ratio, logicalBox.size() * ratio);
    // The blur can reach further than the glow radius: a device radius of 5 still gets passes of
    // 1, which spread 3 * 1 * 4 = 12 pixels, so the margin is 13.
    const int margin = std::max(deviceGlowRadius(), 3 * passRadiusFor(deviceGlowRadius()) * glowDownscale) + 1;
    const QRect padded = deviceBox.toAlignedRect().adjusted(-margin, -margin, margin, margin);

    PlacedImage canvas{QImage(padded.size(), QImage::Format_ARGB32_Premultiplied), padded.topLeft()};
    canvas.image.fill(Qt::transparent);
    {
        QPainter painter(&canvas.image);
        painter.setFont(_font);
        painter.setPen(_colour);
        painter.scale(ratio, ratio);
        // The painter is scaled, so the device position is divided by the ratio. With the canvas
        // starting at (-25, -85) and a subpixel of (1, 0), the pen falls at pixel (25.25, 85).
        painter.drawText((QPointF(-padded.topLeft()) + QPointF(subpixel) / subpixelSteps) / ratio, text);
    }
    return canvas;
}

// The shape's alpha made small, blurred by three box passes each way (close to a gaussian blur),
// tinted and made full size again.
QImage DigitGlyphCache::glowOf(const QImage &shape) const
{
    // At least one pixel each way, since scaling to an empty size would give a null image.
    const QSize small = (shape.size() / glowDownscale).expandedTo(QSize(1, 1));
    QImage glow = shape.scaled(small, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int passRadius = passRadiusFor(deviceGlowRadius());
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurAlpha(glow, passRadius, true);
        boxBlurAlpha(glow, passRadius, false);
    }
    {
        QPainter tint(&glow);
        // SourceIn keeps the blurred alpha and replaces the black left by the blur with the glow
        // colour.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(glow.rect(), _glowColour);
    }
    QImage full(shape.size(), QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::transparent);
    QPainter painter(&full);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(full.rect(), glow);
    // Set after the drawing: with a ratio already in place, the painter would read full.rect() as
    // logical units and enlarge the glow past the image.
    full.setDevicePixelRatio(_devicePixelRatio);
    return full;
}
