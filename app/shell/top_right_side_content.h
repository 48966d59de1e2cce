#pragma once

#include <QWidget>

class QLabel;

// The right column's title bar: the selected menu entry's title over a thin grey line.
class TopRightSideContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 60;

    explicit TopRightSideContent(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *_title;
};
