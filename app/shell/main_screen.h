#pragma once

#include "core/common/content_slot.h"
#include "core/database/sqlite/database_open_failure.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AppDatabase;
class AppMenuCubit;
class AuthCubit;
class ILoginHook;
// Backups
class IStartHook;

// Everything the main window shows. The authentication gate follows AuthCubit: a progress page
// while the session is checked, the set-up or log-in screen, and once a user is logged in the
// main layout (menu column and page). Before the session is checked the database file is opened:
// when it cannot be used, the gate shows why and which file, with "Reessayer" and "Quitter",
// instead of a log-in that could only fail. At each log-in it runs the registered log-in hook (the
// weight feature starts the scale there), bound to that session; when the application ends, or the
// screen goes away, it lets the hook clean up.
class MainScreen : public QWidget {
    Q_OBJECT
public:
    enum class View { none, progress, databaseFailure, setup, login, mainLayout };

    struct Services {
        std::shared_ptr<AuthCubit> authCubit;
        // What a log-in starts (the scale), and stops at the end.
        std::shared_ptr<ILoginHook> loginHook;
        std::shared_ptr<AppDatabase> database;
        // The menu state holder of this screen; it lives as long as the screen.
        std::shared_ptr<AppMenuCubit> appMenuCubit;
        // Backups: what runs once the database is open and when the application ends (may be none).
        std::shared_ptr<IStartHook> startHook;
    };

    explicit MainScreen(Services services, QWidget *parent = nullptr);
    ~MainScreen() override;

    View view() const { return _view; }
    QWidget *content() const { return _content.current(); }
    std::shared_ptr<AppMenuCubit> appMenuCubit() const { return _services.appMenuCubit; }

private:
    QCoro::Task<> _start();
    void _retryStart();
    void _observeAuthState();
    void _show(View view);
    QWidget *_build(View view);
    QWidget *_buildMainLayout();
    void _beginSession();
    void _endSession();
    void _cleanup();
    // Backups: the start hook, and a start afresh once a restore replaced the database's content.
    void _connectStartHook();

    Services _services;
    View _view = View::none;
    std::optional<DatabaseOpenFailure> _databaseFailure;
    ContentSlot _content;
    QMetaObject::Connection _lifecycleObserver;
    // Lives from a log-in to the end of that session (log-out, or the screen going away); the
    // scale start-up of a log-in stops at its next step once its session is gone.
    QPointer<QObject> _session;
};
