#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>

// The characters of the client display (digits, decimal point, minus sign), each rasterised once
// with its glow for the current font, colour and pixel ratio, so that a new reading only copies a
// few images. Drawn as text, digits this large are filled as outlines at every paint and their
// glow blurred again: that took nearly all of the window's 6-8 ms per reading.
class DigitGlyphCache {
public:
    // An image in device pixels, and where its top-left corner falls from the pen position on the
    // baseline.
    struct PlacedImage {
        QImage image;
        QPoint offset;
    };
    // A character ready to be copied: the character itself, cut down to its visible pixels, and
    // its blurred, tinted shape.
    struct Glyph {
        PlacedImage shape;
        PlacedImage glow;
    };

    // The pen is placed to a quarter of a device pixel, as the outline filling of large text
    // places it to a fraction of a pixel.
    static constexpr int subpixelSteps = 4;
    // The glow is blurred at this fraction of the size, where it costs a sixteenth and looks the
    // same.
    static constexpr int glowDownscale = 4;

    // `glowRadius`: how far the glow reaches around a character, in pixels at a ratio of 1.
    DigitGlyphCache(QColor glowColour, int glowRadius);

    // The images made for another font, colour or pixel ratio are dropped.
    void setStyle(const QFont &font, const QColor &colour, qreal devicePixelRatio);

    // `character` with the pen `subpixel` quarter pixels (0 to subpixelSteps - 1 each way) right of
    // and below a whole device pixel; made at the first call, kept until the style changes.
    const Glyph &glyph(QChar character, QPoint subpixel);

    // How many character images have been rasterised since the cache was made.
    int renderCount() const { return _renderCount; }

private:
    struct Key {
        QChar character;
        QPoint subpixel;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0) { return qHashMulti(seed, key.character, key.subpixel.x(), key.subpixel.y()); }
    };

    PlacedImage drawCharacter(QChar character, QPoint subpixel) const;
    QImage glowOf(const QImage &shape) const;
    int deviceGlowRadius() const;

    QColor _glowColour;
    int _glowRadius;
    QFont _font;
    QColor _colour;
    qreal _devicePixelRatio = 0;
    QHash<Key, Glyph> _glyphs;
    QHash<QChar, PlacedImage> _glows;
    int _renderCount = 0;
};
