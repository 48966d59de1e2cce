#pragma once

#include <QWidget>

// An empty gap of a fixed width.
class AppHorizontalSpace : public QWidget {
    Q_OBJECT
public:
    explicit AppHorizontalSpace(int width, QWidget *parent = nullptr);
};
