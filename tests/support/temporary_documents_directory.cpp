/*
 * Creates the temporary documents directory, registers it with the platform services and returns
 * the same shared pointer.
 */
#include "support/temporary_documents_directory.h"

#include "core/platform/platform_services.h"

std::shared_ptr<TemporaryDocumentsDirectory> TemporaryDocumentsDirectory::install()
{
    auto directory = std::make_shared<TemporaryDocumentsDirectory>();
    PlatformServices::instance().setDocumentsDirectory(directory);
    return directory;
}
