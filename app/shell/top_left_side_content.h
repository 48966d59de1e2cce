#pragma once

#include <QWidget>

// The left column's top band: "Tarvelo" in white, as high as the right column's title bar.
class TopLeftSideContent : public QWidget {
    Q_OBJECT
public:
    explicit TopLeftSideContent(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
