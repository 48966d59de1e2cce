#pragma once

#include "core/platform/documents_directory.h"

#include <QTemporaryDir>

#include <memory>

// A documents directory in a fresh temporary folder, removed with the object.
class TemporaryDocumentsDirectory : public IDocumentsDirectory {
public:
    TemporaryDocumentsDirectory() = default;
    QString path() const override { return _dir.path(); }
    QString filePath(const QString &name) const { return _dir.filePath(name); }

    // Creates one and registers it as the platform's documents directory.
    static std::shared_ptr<TemporaryDocumentsDirectory> install();

private:
    QTemporaryDir _dir;
};
