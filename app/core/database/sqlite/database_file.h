#pragma once

#include "core/database/sqlite/database_open_failure.h"

#include <QString>

// The database file on disk, around what SQLite does with it: its folder, the creation of a new
// file that only its owner may read (it holds password hashes and the station's business), and
// the reason of each failure found there. An existing file is never changed here.
class DatabaseFile {
public:
    static constexpr int newFileMode = 0600;

    // Makes sure the folder exists and creates a missing file, empty, with newFileMode; SQLite
    // gives its journal the mode of the file. Throws DatabaseOpenException.
    static void prepare(const QString &filePath);
    // Throws DatabaseOpenException (read-only) when SQLite could open the file for reading only,
    // or when its folder takes no new file, since SQLite writes its journal beside the file.
    static void checkWritable(const QString &filePath, bool openedReadOnly);
    // Waits until the file's content is on the disk (fsync); false when it could not be. For a
    // copy written without SQLite's own flushes.
    static bool flushToDisk(const QString &filePath);
    // The same for the folder of the file, so that a file just renamed there keeps its name.
    static bool flushFolderOf(const QString &filePath);
    // The reason of a failure that SQLite reported with that result code.
    static DatabaseOpenFailure::Reason reasonFor(int sqliteCode, const QString &filePath);

private:
    static bool folderTakesNewFiles(const QString &folder);
};
