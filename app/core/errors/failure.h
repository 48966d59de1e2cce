#pragma once

#include <QDebug>
#include <QString>

// A failure reported to the layers above the repositories. Failures are plain values: the kind
// says who made it, the message is shown to the user unchanged, the status code classifies it.
class Failure {
public:
    enum class Kind { LocalStorage, Internal, Auth, SerialPort };

    Failure() = default;
    Failure(Kind kind, QString message, int statusCode)
        : _kind(kind), _message(std::move(message)), _statusCode(statusCode) {}

    Kind kind() const { return _kind; }
    const QString &message() const { return _message; }
    int statusCode() const { return _statusCode; }

    bool operator==(const Failure &other) const = default;

    QString toString() const;

private:
    Kind _kind = Kind::Internal;
    QString _message;
    int _statusCode = 500;
};

QDebug operator<<(QDebug debug, const Failure &failure);
std::ostream &operator<<(std::ostream &out, const Failure &failure);

// The kinds add no field: each is a Failure built with its own kind.
struct LocalStorageFailure : Failure {
    LocalStorageFailure(QString message, int statusCode)
        : Failure(Kind::LocalStorage, std::move(message), statusCode) {}
};

struct InternalFailure : Failure {
    explicit InternalFailure(QString message = QStringLiteral("Problème interne"), int statusCode = 500)
        : Failure(Kind::Internal, std::move(message), statusCode) {}
};

struct AuthFailure : Failure {
    AuthFailure(QString message, int statusCode = 500)
        : Failure(Kind::Auth, std::move(message), statusCode) {}
};

struct SerialPortFailure : Failure {
    SerialPortFailure(QString message, int statusCode = 500)
        : Failure(Kind::SerialPort, std::move(message), statusCode) {}
};
