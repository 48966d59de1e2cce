#pragma once

#include "features/client_display/presentation/digit_glyph_cache.h"

#include "core/common/app_label.h"

class QPainter;

// The label of the client display's digits. It draws its plain text from images of each
// character made once per font, colour and pixel ratio (DigitGlyphCache) instead of filling the
// outlines of such large characters at every reading, and it can draw their glow under them
// (DigitsGlowEffect asks for it). Text is placed as a label places one line of plain text.
class DigitsLabel : public AppLabel {
    Q_OBJECT
public:
    // `glowColour` and `glowRadius` (how far it reaches) are those of the glow drawn by paintGlow.
    DigitsLabel(QColor glowColour, int glowRadius, QWidget *parent = nullptr);

    int glowRadius() const { return _glowRadius; }
    // The glow of the text, in the label's coordinates, with `painter` set up for the label.
    void paintGlow(QPainter *painter);
    // How many characters have been rasterised so far.
    int renderCount() const { return _glyphs.renderCount(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct PlacedGlyph {
        QPoint pen; // whole device pixels
        DigitGlyphCache::Glyph glyph;
    };

    // The character images (`part` of each glyph) where the label would put its text.
    void drawEach(QPainter &painter, DigitGlyphCache::PlacedImage DigitGlyphCache::Glyph::*part);
    // The text's characters where the label would put them, taken from the cache.
    QList<PlacedGlyph> placeGlyphs(const QPainter &painter);
    // The pen position of each character, in the label's coordinates.
    QList<QPointF> penPositions() const;

    int _glowRadius;
    DigitGlyphCache _glyphs;
};
