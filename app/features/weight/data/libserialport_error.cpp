/*
 * Turns negative libserialport results into exceptions, worded by the system's message when there
 * is one and by the result code otherwise.
 */
#include "features/weight/data/libserialport_error.h"

#include "features/weight/data/scale_transport_exception.h"

QString LibSerialPortError::lastMessage()
{
    if (sp_last_error_code() == 0) {
        return {};
    }
    // The library allocates this text, so it is copied before being freed.
    char *message = sp_last_error_message();
    const QString text = message ? QString::fromLocal8Bit(message).trimmed() : QString();
    sp_free_error_message(message);
    return text;
}

void LibSerialPortError::check(sp_return result)
{
    // Zero and positive results both pass, since some calls return a count.
    if (result >= 0) {
        return;
    }
    const QString message = lastMessage();
    throw ScaleTransportException(message.isEmpty() ? describe(result) : message);
}

QString LibSerialPortError::describe(sp_return result)
{
    switch (result) {
    case SP_ERR_ARG:
        return QStringLiteral("parametre refuse par le port");
    case SP_ERR_MEM:
        return QStringLiteral("memoire insuffisante");
    case SP_ERR_SUPP:
        return QStringLiteral("operation non prise en charge par le port");
    default:
        return QStringLiteral("Erreur inconnue");
    }
}
