/*
 * Asks Qt for the user's documents folder and creates it when absent; an empty text means either
 * step failed.
 */
#include "core/platform/desktop_documents_directory.h"

#include <QDir>
#include <QStandardPaths>

QString DesktopDocumentsDirectory::path() const
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (location.isEmpty() || !QDir().mkpath(location)) {
        return {};
    }
    return location;
}
