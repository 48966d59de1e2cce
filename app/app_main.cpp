/*
 * Fills one window at start-up: a client display gets its screen straight away, before the
 * dependencies are initialised, while any other window waits for initDependancies() and then gets
 * MainApp. The result tells the caller whether the window was filled.
 */
#include "app_main.h"

#include "core/dependencies/injection_container.h"
#include "core/dependencies/start_arguments.h"
#include "core/utils/base_repo_mixin.h"
#include "features/client_display/presentation/client_display_screen.h"
#include "shell/main_app.h"

#include <QDebug>
#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {
void setContent(QWidget *host, QWidget *content)
{
    auto *layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(content);
}
} // namespace

namespace App {

QCoro::Task<bool> main(QStringList arguments, QWidget *host)
{
    QPointer<QWidget> guardedHost(host);
    const StartArguments start = StartArguments::parse(arguments);
    if (start.isClientDisplay()) {
        setContent(host, new ClientDisplayScreen(start.windowArguments));
        co_return true;
    }
    try {
        co_await initDependancies();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Le démarrage a échoué:") << BaseRepoMixin::describe(std::current_exception());
        co_return false;
    }
    // The coroutine may be suspended above, and the host can be destroyed meanwhile; the QPointer
    // is then null and nothing is built.
    if (!guardedHost) {
        co_return false;
    }
    setContent(guardedHost, new MainApp());
    co_return true;
}

} // namespace App
