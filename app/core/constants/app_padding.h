#pragma once

#include <QWidget>

// Shows its content with the given padding on every side. Takes ownership of the content.
class AppPadding : public QWidget {
    Q_OBJECT
public:
    AppPadding(int padding, QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return _content; }

private:
    QWidget *_content;
};
