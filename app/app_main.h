#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

class QWidget;

namespace App {

// The entry point of the application library, run once in each window. `host` is the window's
// content area. Returns false when the start-up failed; the window then shows nothing.
QCoro::Task<bool> main(QStringList arguments, QWidget *host);

} // namespace App
