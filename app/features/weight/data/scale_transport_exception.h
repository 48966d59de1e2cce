#pragma once

#include <QString>

#include <stdexcept>

// Raised by a transport when a port cannot be looked up or configured; the text is shown after
// the caller's prefix.
class ScaleTransportException : public std::runtime_error {
public:
    explicit ScaleTransportException(const QString &message)
        : std::runtime_error(message.toStdString()), _message(message) {}

    const QString &message() const { return _message; }

private:
    QString _message;
};
