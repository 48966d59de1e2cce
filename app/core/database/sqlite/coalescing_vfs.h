#pragma once

// An SQLite VFS that gathers consecutive writes into blocks of 64 KiB before they reach the
// file, for files that are written from start to end and read by nobody meanwhile (the copy a
// backup makes: SQLite writes it page after page, one system call each). Everything else goes to
// the default VFS as it is; a read, a flush, a size or a truncation first writes what is gathered.
class CoalescingVfs {
public:
    // The name to open a file with (sqlite3_open_v2's last argument); registered at the first call.
    static const char *name();
    // File control that writes what is gathered and reports the outcome: call it before closing,
    // since SQLite ignores the errors of a close.
    static constexpr int flushControl = 0x7a43;
};
