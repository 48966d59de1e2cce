#pragma once

#include <QWidget>

// An empty gap of a fixed height.
class AppVerticalSpace : public QWidget {
    Q_OBJECT
public:
    explicit AppVerticalSpace(int height, QWidget *parent = nullptr);
};
