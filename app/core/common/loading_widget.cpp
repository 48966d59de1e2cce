/*
 * Draws dots whose positions depend only on a frame counter. The timer advances the counter and
 * asks for a repaint, and paintEvent turns the frame into positions. Showing and hiding the widget
 * start and stop the timer, and the counter keeps its value in between.
 */
#include "core/common/loading_widget.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int dotCount = 3;
constexpr int framesPerTurn = 30;
} // namespace

LoadingWidget::LoadingWidget(QColor color, QWidget *parent) : QWidget(parent), _color(color)
{
    setObjectName(QStringLiteral("loadingWidget"));
    setMinimumSize(animationSize, animationSize);
    _timer.setInterval(frameMilliseconds);
    connect(&_timer, &QTimer::timeout, this, [this] {
        // Wraps after 30 frames of 40 ms, so one full swing takes 1.2 s and joins up without a
        // jump.
        _frame = (_frame + 1) % framesPerTurn;
        update();
    });
}

QSize LoadingWidget::sizeHint() const
{
    return QSize(animationSize, animationSize);
}

void LoadingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = rect().center();
    const qreal radius = animationSize / 10.0;
    // With size 48 the radius is 4.8 and the travel 19.2, so a dot's outer edge stops exactly 24
    // from the centre.
    const qreal travel = animationSize / 2.0 - radius;
    // The dots swing left and right one after the other, each a little behind the previous one.
    for (int dot = 0; dot < dotCount; ++dot) {
        // Each dot lags by a twelfth of a turn: at frame 0 the first is centred and the second is
        // at -30 degrees, 9.6 left.
        const qreal phase = 2 * M_PI * (_frame / qreal(framesPerTurn) - dot / qreal(dotCount * 4));
        QColor shade = _color;
        shade.setAlphaF(1.0 - dot * 0.25);
        painter.setBrush(shade);
        painter.drawEllipse(QPointF(centre.x() + travel * std::sin(phase), centre.y()), radius, radius);
    }
}

void LoadingWidget::showEvent(QShowEvent *event)
{
    _timer.start();
    QWidget::showEvent(event);
}

void LoadingWidget::hideEvent(QHideEvent *event)
{
    _timer.stop();
    QWidget::hideEvent(event);
}
