#pragma once

#include <QWidget>

// The root of the main window's interface: it has no state and shows the main screen.
class MainApp : public QWidget {
    Q_OBJECT
public:
    explicit MainApp(QWidget *parent = nullptr);
};
