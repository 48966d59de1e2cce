#pragma once

#include <QString>
#include <QStringList>

// The command line of tarvelo-dev-backend:
//   tarvelo-dev-backend [--host 127.0.0.1] [--port 8787] [--data-dir DIR]
//   tarvelo-dev-backend add-user --data-dir DIR --username U --password P [--role operator|admin|super_admin]
struct DevBackendOptions {
    enum class Command { Serve, AddUser };

    Command command = Command::Serve;
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 8787;
    QString dataDir;
    QString username;
    QString password;
    QString role = QStringLiteral("operator");
    QString error; // empty when the line is valid

    static DevBackendOptions parse(const QStringList &arguments);
    static QString defaultDataDir();
    static QString usage();
};
