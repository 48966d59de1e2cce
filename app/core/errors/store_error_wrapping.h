#pragma once

// Used inside a local store's catch (...) block: a LocalStorageException (the store's own 400 and
// 404 errors) passes unchanged; any other error becomes a LocalStorageException carrying that
// error's text and code 500.
[[noreturn]] void rethrowAsLocalStorageException();
