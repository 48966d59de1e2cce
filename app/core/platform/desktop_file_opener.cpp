#include "core/platform/desktop_file_opener.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopFileOpener::open(const QString &filePath)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}
