#include "core/common/main_app.h"

#include <QLabel>
#include <QVBoxLayout>

MainApp::MainApp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainApp"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Tarvelo"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}
