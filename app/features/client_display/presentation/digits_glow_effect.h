#pragma once

#include <QColor>
#include <QGraphicsEffect>

// The red glow around the client display's digits: the digits' shape blurred and tinted, drawn
// under them. The blur is made at a quarter of the size, where it costs a sixteenth and looks
// the same: blurring the full-size digits took some 20 ms a frame.
class DigitsGlowEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    static constexpr int downscale = 4;

    DigitsGlowEffect(QColor colour, int radius, QObject *parent = nullptr);

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    QColor _colour;
    int _radius;
};
