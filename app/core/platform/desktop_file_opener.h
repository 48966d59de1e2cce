#pragma once

#include "core/platform/file_opener.h"

class DesktopFileOpener : public IFileOpener {
public:
    bool open(const QString &filePath) override;
};
