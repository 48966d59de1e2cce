#pragma once

#include "dev_backend_server.h"

#include <QString>
#include <QStringList>

#include <chrono>

// The command line of tarvelo-dev-backend:
//   tarvelo-dev-backend [--host 127.0.0.1] [--port 8787] [--data-dir DIR] [--idle-timeout SECONDS]
//   tarvelo-dev-backend add-user --data-dir DIR --username U --password P [--role operator|admin|super_admin]
struct DevBackendOptions {
    enum class Command { Serve, AddUser };

    Command command = Command::Serve;
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 8787;
    QString dataDir;
    std::chrono::milliseconds idleTimeout = DevBackendServer::defaultIdleTimeout;
    QString username;
    QString password;
    QString role = QStringLiteral("operator");
    QString error; // empty when the line is valid

    static DevBackendOptions parse(const QStringList &arguments);
    static QString defaultDataDir();
    static QString usage();
};
