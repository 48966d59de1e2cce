#pragma once

#include <QString>

#include <stdexcept>

// Raised by every AppDatabase operation that fails; what() is SQLite's error text, or a short
// explanation when the failure is found before SQLite is asked. code() is SQLite's extended
// result code, 0 when SQLite did not report the failure.
class DatabaseException : public std::runtime_error {
public:
    explicit DatabaseException(const QString &message, int code = 0) : std::runtime_error(message.toStdString()), _code(code) {}
    explicit DatabaseException(const std::string &message, int code = 0) : std::runtime_error(message), _code(code) {}
    explicit DatabaseException(const char *message, int code = 0) : std::runtime_error(message), _code(code) {}

    QString message() const { return QString::fromUtf8(what()); }
    int code() const { return _code; }

private:
    int _code;
};
