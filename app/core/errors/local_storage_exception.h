#pragma once

#include <QString>

#include <exception>
#include <string>

// The one error that local stores raise. 400: update without identifier; 404: no such row;
// 500: anything else the store caught, with that error's text.
class LocalStorageException : public std::exception {
public:
    LocalStorageException(QString message, int statusCode)
        : _message(std::move(message)), _statusCode(statusCode), _what(_message.toStdString()) {}

    const QString &message() const { return _message; }
    int statusCode() const { return _statusCode; }
    const char *what() const noexcept override { return _what.c_str(); }

    bool operator==(const LocalStorageException &other) const
    {
        return _message == other._message && _statusCode == other._statusCode;
    }

    QString toString() const
    {
        return QStringLiteral("LocalStorageException(message: %1, statusCode: %2)").arg(_message).arg(_statusCode);
    }

private:
    QString _message;
    int _statusCode;
    std::string _what;
};
