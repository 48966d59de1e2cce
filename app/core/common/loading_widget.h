#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// The busy animation: dots moving horizontally, 48 wide, centred in the space it is given.
// It only animates while it is visible.
class LoadingWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int animationSize = 48;
    static constexpr int frameMilliseconds = 40;

    explicit LoadingWidget(QColor color, QWidget *parent = nullptr);

    QColor color() const { return _color; }
    bool isAnimating() const { return _timer.isActive(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor _color;
    QTimer _timer;
    int _frame = 0;
};
