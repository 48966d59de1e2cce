#pragma once

// Used inside a local store's catch (...) block: a LocalStorageException (the store's own 400 and
// 404 errors) passes unchanged; any other error becomes a LocalStorageException carrying that
// error's text and code 500.
#include <exception>

[[noreturn]] void rethrowAsLocalStorageException();

// The same for an error caught earlier, for coroutines that leave the catch block before rethrowing.
[[noreturn]] void rethrowAsLocalStorageException(std::exception_ptr error);
