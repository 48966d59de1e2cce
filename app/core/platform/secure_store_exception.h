#pragma once

#include <QString>

#include <stdexcept>

// The protected credential store could not be used; the message is meant for the user.
class SecureStoreException : public std::runtime_error {
public:
    explicit SecureStoreException(const QString &message) : std::runtime_error(message.toStdString()) {}
};
