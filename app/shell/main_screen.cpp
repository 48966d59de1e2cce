#include "shell/main_screen.h"

#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/common/app_theme.h"
#include "core/common/loading_widget.h"
#include "core/database/app_database.h"
#include "core/session/i_login_hook.h"
#include "core/session/i_start_hook.h"
#include "core/utils/overloaded.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/authentication/presentation/screens/database_failure_screen.h"
#include "features/authentication/presentation/screens/login_screen.h"
#include "features/authentication/presentation/screens/setup_screen.h"
#include "shell/left_side.h"
#include "shell/right_side.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QHBoxLayout>
#include <QVBoxLayout>

MainScreen::MainScreen(Services services, QWidget *parent)
    : QWidget(parent), _services(std::move(services)), _content(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("MainScreen"));
    // The theme and the toolkit's French texts are set on the whole application by the launcher.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    layout()->setContentsMargins(0, 0, 0, 0);
    _lifecycleObserver = connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &MainScreen::_cleanup);
    _observeAuthState();
    _connectStartHook();
    _start();
}

MainScreen::~MainScreen()
{
    disconnect(_lifecycleObserver);
    _endSession();
    _cleanup();
}

// The database is opened before the session is checked, so that a file that cannot be used is
// told as such rather than as a failed session check behind a log-in screen.
QCoro::Task<> MainScreen::_start()
{
    QPointer<MainScreen> self(this);
    const std::shared_ptr<AppDatabase> database = _services.database;
    const std::optional<DatabaseOpenFailure> failure = co_await database->open();
    if (!self) {
        co_return;
    }
    _databaseFailure = failure;
    if (failure) {
        // Also on the error output, for whoever started the program from a terminal.
        qWarning().noquote() << failure->message();
        _show(View::databaseFailure);
        co_return;
    }
    // Backups
    if (_services.startHook) {
        _services.startHook->onDatabaseOpened();
    }
    _services.authCubit->checkAuthStatus();
}

void MainScreen::_retryStart()
{
    _show(View::progress);
    _start();
}

void MainScreen::_observeAuthState()
{
    const auto showOutside = [this](View view) {
        _show(view);
        _endSession();
    };
    _services.authCubit->observe(
        this, Overloaded{[showOutside](const AuthInitial &) { showOutside(View::progress); },
                         [this, showOutside](const AuthLoading &) {
                             // The log-in or set-up screen that started the operation stays on display,
                             // so that its busy button and its failure notice take effect.
                             showOutside(_view == View::login || _view == View::setup ? _view : View::progress);
                         },
                         [showOutside](const AuthNeedsSetup &) { showOutside(View::setup); },
                         [showOutside](const AuthUnauthenticated &) { showOutside(View::login); },
                         [showOutside](const AuthFailureState &) { showOutside(View::login); },
                         [this](const AuthAuthenticated &) {
                             _show(View::mainLayout);
                             _beginSession();
                             _services.loginHook->onLogIn(_session);
                         }});
}

void MainScreen::_beginSession()
{
    _endSession();
    _session = new QObject(this);
    _session->setObjectName(QStringLiteral("loginSession"));
}

void MainScreen::_endSession()
{
    delete _session.data();
}

void MainScreen::_show(View view)
{
    if (view == _view && _content.current()) {
        return;
    }
    _view = view;
    _content.swap(_build(view));
}

QWidget *MainScreen::_build(View view)
{
    switch (view) {
    case View::setup:
        return new SetupScreen(_services.authCubit);
    case View::login:
        return new LoginScreen(_services.authCubit);
    case View::databaseFailure: {
        auto *failureScreen = new DatabaseFailureScreen(_databaseFailure.value_or(DatabaseOpenFailure{}));
        connect(failureScreen, &DatabaseFailureScreen::retryRequested, this, &MainScreen::_retryStart);
        // The application ends with its last window.
        connect(failureScreen, &DatabaseFailureScreen::quitRequested, this, [this] { window()->close(); });
        return failureScreen;
    }
    case View::mainLayout:
        return _buildMainLayout();
    case View::none:
    case View::progress:
        break;
    }
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("AuthProgressPage"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor), page), 0, Qt::AlignCenter);
    return page;
}

QWidget *MainScreen::_buildMainLayout()
{
    auto *mainLayout = new QWidget();
    mainLayout->setObjectName(QStringLiteral("MainLayout"));
    // The left side selects "Accueil" when it starts, so the right side is built after it.
    auto *left = new LeftSide(_services.authCubit, _services.appMenuCubit, mainLayout);
    auto *right = new RightSide(_services.appMenuCubit, mainLayout);
    auto *row = new QHBoxLayout(mainLayout);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(left);
    row->addWidget(right, 1);
    return mainLayout;
}

void MainScreen::_cleanup()
{
    _services.loginHook->onCleanup();
}

// Backups. After a restore the gate starts again as at start: the session read from the old
// content no longer holds. Queued, so that the restore's own outcome is shown first.
void MainScreen::_connectStartHook()
{
    connect(_services.database.get(), &AppDatabase::fileReplaced, this, &MainScreen::_retryStart, Qt::QueuedConnection);
    if (_services.startHook) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                [hook = _services.startHook] { hook->onQuit(); });
    }
}
