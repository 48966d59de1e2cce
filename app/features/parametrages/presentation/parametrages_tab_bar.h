#pragma once

#include <QWidget>

class QTabWidget;

// The settings page's frame: a "Configurations" bar with six tabs and the selected tab's view.
// It starts on the first tab each time it is built. A tab's view is built the first time the tab
// is shown, so opening the page starts only the first tab's loads.
class ParametragesTabBar : public QWidget {
    Q_OBJECT
public:
    explicit ParametragesTabBar(QWidget *parent = nullptr);

    QTabWidget *tabs() const { return _tabs; }
    // The view of the tab at that index, or none while the tab has never been shown.
    QWidget *tabView(int index) const;

private:
    void _buildTabView(int index);

    QTabWidget *_tabs;
};
