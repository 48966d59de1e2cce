#pragma once

#include <QGraphicsEffect>
#include <QPointer>

class DigitsLabel;

// The red glow around the client display's digits: the characters' blurred, tinted shapes, made
// once with them (DigitGlyphCache), drawn under the label's text.
class DigitsGlowEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    // `digits` is the label the effect is set on.
    explicit DigitsGlowEffect(DigitsLabel *digits);

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    QPointer<DigitsLabel> _digits;
};
