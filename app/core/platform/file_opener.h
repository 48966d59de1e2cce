#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Opens a file with the application the system associates with its type. The verdict may take a
// moment (the program chosen may fail to start): it is awaited, the window goes on meanwhile.
class IFileOpener {
public:
    virtual ~IFileOpener() = default;
    virtual QCoro::Task<bool> open(QString filePath) = 0;
};
