#pragma once

#include <QMainWindow>

// The launcher's window: its content area hosts whatever the application's entry point shows.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    QWidget *host() const { return _host; }

private:
    QWidget *_host;
};
