/*
 * Takes the shell's services from the locator and hands them to the one main screen that fills
 * this widget, with no margins. The services must be registered with the locator before the widget
 * is built.
 */
#include "shell/main_app.h"

#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "core/session/i_login_hook.h"
#include "core/session/i_start_hook.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "shell/main_screen.h"

#include <QVBoxLayout>

MainApp::MainApp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainApp"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MainScreen(
        {sl.get<AuthCubit>(), sl.get<ILoginHook>(), sl.get<AppDatabase>(), sl.get<AppMenuCubit>(),
                        sl.get<IStartHook>()},
        this));
}
