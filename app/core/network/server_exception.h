#pragma once

#include <QString>

#include <stdexcept>

// The error a remote data source raises with the message meant for the user.
class ServerException : public std::runtime_error {
public:
    explicit ServerException(const QString &message) : std::runtime_error(message.toStdString()), _message(message) {}

    const QString &message() const { return _message; }

private:
    QString _message;
};
