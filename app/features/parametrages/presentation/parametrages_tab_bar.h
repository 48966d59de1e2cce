#pragma once

#include <QWidget>

class QTabWidget;

// The settings page's frame: a "Configurations" bar with six tabs and the selected tab's view.
// It starts on the first tab each time it is built.
class ParametragesTabBar : public QWidget {
    Q_OBJECT
public:
    explicit ParametragesTabBar(QWidget *parent = nullptr);

    QTabWidget *tabs() const { return _tabs; }

private:
    QTabWidget *_tabs;
};
