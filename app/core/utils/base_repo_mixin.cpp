/*
 * Turns a caught exception into a Failure by rethrowing it and letting the catch clauses pick the
 * case, after printing its text.
 */
#include "core/utils/base_repo_mixin.h"

#include <cstdio>

QString BaseRepoMixin::describe(std::exception_ptr error)
{
    try {
        // `error` must hold an exception: rethrowing a null pointer is undefined behaviour.
        std::rethrow_exception(error);
    } catch (const LocalStorageException &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

Failure BaseRepoMixin::failureFor(std::exception_ptr error)
{
    const QByteArray line = describe(error).toUtf8();
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
    try {
        std::rethrow_exception(error);
    } catch (const LocalStorageException &e) {
        return LocalStorageFailure(e.message(), e.statusCode());
    } catch (...) {
        return InternalFailure();
    }
}
