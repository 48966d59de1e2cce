#pragma once

#include <QHash>
#include <QTcpServer>
#include <QUrl>

// A small back-end on 127.0.0.1 for the main window's tests: every log-in succeeds with a token
// and the role given for that user name ("operator" otherwise); registrations are accepted.
class LoginBackend : public QObject {
    Q_OBJECT
public:
    LoginBackend();

    QUrl url() const;
    void setRole(const QString &username, const QString &role) { _roles.insert(username, role); }
    int loginCount() const { return _logins; }

private:
    void _serve(QTcpSocket *socket);
    QByteArray _answer(const QByteArray &request);

    QTcpServer _server;
    QHash<QString, QString> _roles;
    int _logins = 0;
};
