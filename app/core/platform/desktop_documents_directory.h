/*
 * Declares the documents directory service that the desktop defaults fall back on.
 */
#pragma once

#include "core/platform/documents_directory.h"

class DesktopDocumentsDirectory : public IDocumentsDirectory {
public:
    QString path() const override;
};
