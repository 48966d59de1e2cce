/*
 * Turns a caught error into a LocalStorageException by rethrowing it and sorting it by type.
 */
#include "core/errors/store_error_wrapping.h"

#include "core/errors/local_storage_exception.h"
#include "core/utils/base_repo_mixin.h"

// Call it only inside a catch block: elsewhere there is no current exception to rethrow.
void rethrowAsLocalStorageException()
{
    rethrowAsLocalStorageException(std::current_exception());
}

void rethrowAsLocalStorageException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const LocalStorageException &) {
        throw;
    } catch (...) {
        throw LocalStorageException(BaseRepoMixin::describe(std::current_exception()), 500);
    }
}
