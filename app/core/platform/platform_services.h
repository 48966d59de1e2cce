#pragma once

#include <memory>

class IDocumentsDirectory;
class IFileOpener;

// The services the launcher registers before the application starts. Tests register their own
// (a temporary documents folder, a file opener that records its calls).
class PlatformServices {
public:
    static PlatformServices &instance();

    void setDocumentsDirectory(std::shared_ptr<IDocumentsDirectory> directory) { _documents = std::move(directory); }
    void setFileOpener(std::shared_ptr<IFileOpener> opener) { _fileOpener = std::move(opener); }

    std::shared_ptr<IDocumentsDirectory> documentsDirectory() const { return _documents; }
    std::shared_ptr<IFileOpener> fileOpener() const { return _fileOpener; }

    // Registers the desktop implementations of every service not registered yet.
    void registerDesktopDefaults();

private:
    std::shared_ptr<IDocumentsDirectory> _documents;
    std::shared_ptr<IFileOpener> _fileOpener;
};
