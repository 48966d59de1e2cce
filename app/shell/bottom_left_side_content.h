#pragma once

#include <QWidget>

// The leaves drawn at the bottom left of the menu column.
class BottomLeftSideContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int pictureHeight = 180;

    explicit BottomLeftSideContent(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
