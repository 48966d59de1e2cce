/*
 * Wraps one empty host widget, owned by the window, as its central content.
 */
#include "main_window.h"

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), _host(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Tarvelo"));
    setObjectName(QStringLiteral("MainWindow"));
    setCentralWidget(_host);
    setMinimumSize(1024, 640);
    resize(1280, 800);
}
