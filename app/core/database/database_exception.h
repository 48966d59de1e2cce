#pragma once

#include <QString>

#include <stdexcept>

// Raised by every AppDatabase operation that fails; what() is SQLite's error text, or a short
// English explanation when the failure is found before SQLite is asked.
class DatabaseException : public std::runtime_error {
public:
    explicit DatabaseException(const QString &message) : std::runtime_error(message.toStdString()) {}
    explicit DatabaseException(const std::string &message) : std::runtime_error(message) {}
    explicit DatabaseException(const char *message) : std::runtime_error(message) {}

    QString message() const { return QString::fromStdString(what()); }
};
