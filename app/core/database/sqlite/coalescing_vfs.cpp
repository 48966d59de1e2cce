/*
 * Puts a thin file layer over SQLite's default VFS. Opening a file opens the default one behind it
 * and attaches an empty buffer; writes that follow one another fill this buffer, and it goes down
 * as one write when the next piece does not fit or does not follow. Operations that depend on the
 * content flush first, whereas locks and device queries pass straight through. Errors of a
 * gathered write therefore surface in a later call than the write that supplied the bytes.
 */
#include "core/database/sqlite/coalescing_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

// SQLite's own file writes take less than 128 KiB at a time.
constexpr size_t blockSize = size_t(64) << 10;

// SQLite sees only the base, which must stay the first member for the casts to hold. The default
// VFS's file object lies directly after this struct, in the same allocation, which szOsFile makes
// large enough for both.
struct CoalescingFile {
    sqlite3_file base;
    std::vector<char> *gathered;
    sqlite3_int64 gatheredStart;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

CoalescingFile *of(sqlite3_file *file)
{
    return reinterpret_cast<CoalescingFile *>(file);
}

int flushGathered(CoalescingFile *file)
{
    if (file->gathered->empty()) {
        return SQLITE_OK;
    }
    const int code = file->real()->pMethods->xWrite(file->real(), file->gathered->data(), int(file->gathered->size()), file->gatheredStart);
    // Emptied even after an error: the block is not tried again, and only this call's result
    // reports the failure.
    file->gathered->clear();
    return code;
}

int xClose(sqlite3_file *file)
{
    CoalescingFile *self = of(file);
    // Flushing needs the real file still open, so it comes first. The close and the release happen
    // whatever it returned, and its error takes precedence.
    const int flushed = flushGathered(self);
    const int closed = self->real()->pMethods->xClose(self->real());
    delete self->gathered;
    self->gathered = nullptr;
    return flushed != SQLITE_OK ? flushed : closed;
}

int xWrite(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    CoalescingFile *self = of(file);
    std::vector<char> &gathered = *self->gathered;
    const bool follows = !gathered.empty() && offset == self->gatheredStart + sqlite3_int64(gathered.size());
    // With 4096-byte pages from offset 0, sixteen fill the block to exactly 65536 bytes and stay
    // gathered; the seventeenth, at 65536, sends them down and starts a new block there. An empty
    // buffer never counts as followed, so the first write also sets the start.
    if (!follows || gathered.size() + size_t(amount) > blockSize) {
        if (const int code = flushGathered(self); code != SQLITE_OK) {
            return code;
        }
        // A piece as large as a block gains nothing from gathering. The earlier bytes have already
        // gone down, so the order is kept.
        if (size_t(amount) >= blockSize) {
            return self->real()->pMethods->xWrite(self->real(), data, amount, offset);
        }
        self->gatheredStart = offset;
    }
    const char *bytes = static_cast<const char *>(data);
    gathered.insert(gathered.end(), bytes, bytes + amount);
    return SQLITE_OK;
}

// The default file's own method, with the same arguments.
template<typename Method, typename... Arguments>
int delegated(sqlite3_file *file, Method sqlite3_io_methods::*method, Arguments... arguments)
{
    sqlite3_file *real = of(file)->real();
    return (real->pMethods->*method)(real, arguments...);
}

// The operations that look at the file's content or end a stage write what is gathered first.
template<typename Method, typename... Arguments>
int afterFlush(sqlite3_file *file, Method sqlite3_io_methods::*method, Arguments... arguments)
{
    if (const int code = flushGathered(of(file)); code != SQLITE_OK) {
        return code;
    }
    return delegated(file, method, arguments...);
}

int xRead(sqlite3_file *file, void *data, int amount, sqlite3_int64 offset)
{
    return afterFlush(file, &sqlite3_io_methods::xRead, data, amount, offset);
}

int xTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return afterFlush(file, &sqlite3_io_methods::xTruncate, size);
}

int xSync(sqlite3_file *file, int flags)
{
    return afterFlush(file, &sqlite3_io_methods::xSync, flags);
}

int xFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return afterFlush(file, &sqlite3_io_methods::xFileSize, size);
}

int xFileControl(sqlite3_file *file, int operation, void *argument)
{
    // Answered here and not passed on, so the caller gets the result of the write itself.
    if (operation == CoalescingVfs::flushControl) {
        return flushGathered(of(file));
    }
    return afterFlush(file, &sqlite3_io_methods::xFileControl, operation, argument);
}

int xLock(sqlite3_file *file, int level)
{
    return delegated(file, &sqlite3_io_methods::xLock, level);
}

int xUnlock(sqlite3_file *file, int level)
{
    return delegated(file, &sqlite3_io_methods::xUnlock, level);
}

int xCheckReservedLock(sqlite3_file *file, int *reserved)
{
    return delegated(file, &sqlite3_io_methods::xCheckReservedLock, reserved);
}

int xSectorSize(sqlite3_file *file)
{
    return delegated(file, &sqlite3_io_methods::xSectorSize);
}

int xDeviceCharacteristics(sqlite3_file *file)
{
    return delegated(file, &sqlite3_io_methods::xDeviceCharacteristics);
}

// Version 1: no shared memory (no WAL) and no memory map, which a file written this way never uses.
const sqlite3_io_methods methods = {
    1, &xClose, &xRead, &xWrite, &xTruncate, &xSync, &xFileSize, &xLock, &xUnlock, &xCheckReservedLock, &xFileControl,
    &xSectorSize, &xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

sqlite3_vfs *defaultVfs()
{
    static sqlite3_vfs *found = sqlite3_vfs_find(nullptr);
    return found;
}

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    CoalescingFile *self = of(file);
    // SQLite calls xClose after a failed open if the methods are set, so they stay null until the
    // real file and the buffer both exist.
    self->base.pMethods = nullptr;
    const int code = defaultVfs()->xOpen(defaultVfs(), name, self->real(), flags, outFlags);
    if (code != SQLITE_OK) {
        return code;
    }
    self->gathered = new (std::nothrow) std::vector<char>();
    if (!self->gathered) {
        self->real()->pMethods->xClose(self->real());
        return SQLITE_NOMEM;
    }
    self->gathered->reserve(blockSize);
    self->gatheredStart = 0;
    self->base.pMethods = &methods;
    return SQLITE_OK;
}

sqlite3_vfs *registeredVfs()
{
    // SQLite keeps the pointer it is given, hence the static storage. The copy inherits the
    // default's other operations, such as deleting files.
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs made = *defaultVfs();
        made.iVersion = 1;
        made.szOsFile = int(sizeof(CoalescingFile)) + defaultVfs()->szOsFile;
        made.pNext = nullptr;
        made.zName = "tarvelo-coalescing";
        made.xOpen = &xOpen;
        return made;
    }();
    // The 0 keeps the default VFS as it is: only a connection that names this one uses it.
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? &vfs : nullptr;
}

} // namespace

const char *CoalescingVfs::name()
{
    sqlite3_vfs *vfs = registeredVfs();
    return vfs ? vfs->zName : nullptr;
}
