/*
 * Declares a page widget that hosts the settings tab bar and gives access to it.
 */
#pragma once

#include <QWidget>

class ParametragesTabBar;

// The "Paramétrages" page.
class ParametragesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ParametragesScreen(QWidget *parent = nullptr);

    ParametragesTabBar *tabBar() const { return _tabBar; }

private:
    ParametragesTabBar *_tabBar;
};
