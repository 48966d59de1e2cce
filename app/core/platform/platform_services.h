#pragma once

#include <memory>

class IDocumentsDirectory;
class IFileOpener;
class ISecureStore;
class ISecondWindowFacility;

// The services the launcher registers before the application starts. Tests register their own
// (a temporary documents folder, a file opener that records its calls).
class PlatformServices {
public:
    static PlatformServices &instance();

    void setDocumentsDirectory(std::shared_ptr<IDocumentsDirectory> directory) { _documents = std::move(directory); }
    void setFileOpener(std::shared_ptr<IFileOpener> opener) { _fileOpener = std::move(opener); }
    void setSecureStore(std::shared_ptr<ISecureStore> store) { _secureStore = std::move(store); }
    void setSecondWindowFacility(std::shared_ptr<ISecondWindowFacility> facility) { _secondWindows = std::move(facility); }

    std::shared_ptr<IDocumentsDirectory> documentsDirectory() const { return _documents; }
    std::shared_ptr<IFileOpener> fileOpener() const { return _fileOpener; }
    std::shared_ptr<ISecureStore> secureStore() const { return _secureStore; }
    std::shared_ptr<ISecondWindowFacility> secondWindowFacility() const { return _secondWindows; }

    // Registers the desktop implementations of every service not registered yet.
    void registerDesktopDefaults();

private:
    std::shared_ptr<IDocumentsDirectory> _documents;
    std::shared_ptr<IFileOpener> _fileOpener;
    std::shared_ptr<ISecureStore> _secureStore;
    std::shared_ptr<ISecondWindowFacility> _secondWindows;
};
