/*
 * Renders a Failure as one line of text for logs and streams; both stream operators go through
 * toString().
 */
#include "core/errors/failure.h"

#include <ostream>

namespace {
QString kindName(Failure::Kind kind)
{
    switch (kind) {
    case Failure::Kind::LocalStorage: return QStringLiteral("LocalStorageFailure");
    case Failure::Kind::Internal: return QStringLiteral("InternalFailure");
    case Failure::Kind::Auth: return QStringLiteral("AuthFailure");
    case Failure::Kind::SerialPort: return QStringLiteral("SerialPortFailure");
    }
    // Reached only by a value outside the enumeration, since each kind returns above.
    return QStringLiteral("Failure");
}
} // namespace

QString Failure::toString() const
{
    return QStringLiteral("%1(message: %2, statusCode: %3)").arg(kindName(_kind), _message).arg(_statusCode);
}

QDebug operator<<(QDebug debug, const Failure &failure)
{
    // Puts the caller's quoting and spacing settings back once noquote() has served.
    QDebugStateSaver saver(debug);
    debug.noquote() << failure.toString();
    return debug;
}

std::ostream &operator<<(std::ostream &out, const Failure &failure)
{
    return out << failure.toString().toStdString();
}
