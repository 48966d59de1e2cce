/*
 * Holds the process-wide services, built on first use; the defaults fill only an empty documents
 * or file opener slot, and leave the others untouched.
 */
#include "core/platform/platform_services.h"

#include "core/platform/desktop_documents_directory.h"
#include "core/platform/desktop_file_opener.h"

PlatformServices &PlatformServices::instance()
{
    static PlatformServices services;
    return services;
}

void PlatformServices::registerDesktopDefaults()
{
    if (!_documents) {
        _documents = std::make_shared<DesktopDocumentsDirectory>();
    }
    if (!_fileOpener) {
        _fileOpener = std::make_shared<DesktopFileOpener>();
    }
}
