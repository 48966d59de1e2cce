/*
 * Fills its whole area with one MainScreen, using a layout without margins.
 */
#include "core/common/main_app.h"

#include "core/common/main_screen.h"

#include <QVBoxLayout>

MainApp::MainApp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainApp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MainScreen(this));
}
