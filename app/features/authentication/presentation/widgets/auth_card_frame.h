#pragma once

#include <QWidget>

class QVBoxLayout;

// The frame of the log-in and set-up screens: the window filled with the green gradient, and
// centred on it a white card of fixed width (scrolling when the window is too small) holding the
// logo, "TARVELO", the screen's own content and the version line.
class AuthCardFrame : public QWidget {
    Q_OBJECT
public:
    AuthCardFrame(int cardWidth, QWidget *parent = nullptr);

    // Where the screen puts its own content, between the title and the version line.
    QVBoxLayout *contentLayout() const { return _content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *_buildCard(int cardWidth);

    QVBoxLayout *_content = nullptr;
};
