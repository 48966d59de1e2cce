/*
 * Builds the French failure messages and emits them through failed(), which ends the reading's
 * reports, so an implementation must report nothing afterwards.
 */
#include "features/serial_port_settings/domain/services/port_reading.h"

void PortReading::reportOpenFailure(const QString &reason)
{
    Q_EMIT failed(SerialPortFailure(QStringLiteral("Impossible d'ouvrir le port: ")
                                    + (reason.isEmpty() ? QStringLiteral("Erreur inconnue") : reason)));
}

void PortReading::reportSetUpFailure(const QString &reason)
{
    Q_EMIT failed(SerialPortFailure(QStringLiteral("Erreur de connexion: ") + reason));
}
