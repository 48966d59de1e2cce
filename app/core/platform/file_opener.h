#pragma once

#include <QString>

// Opens a file with the application the system associates with its type.
class IFileOpener {
public:
    virtual ~IFileOpener() = default;
    virtual bool open(const QString &filePath) = 0;
};
