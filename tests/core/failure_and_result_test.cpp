/*
 * Checks the error types and the Result that carries either a failure or a value. Failures compare
 * by kind, message and code, which lets other tests compare whole results. A Result is read
 * through fold, which picks a handler, or through accessors that treat the wrong side differently:
 * failure() gives nullopt, while value() throws.
 */
#include "core/errors/failure.h"
#include "core/errors/local_storage_exception.h"
#include "core/utils/result.h"

#include <gtest/gtest.h>

TEST(Failure, EqualOnKindMessageAndCode)
{
    EXPECT_EQ(LocalStorageFailure(QStringLiteral("Farmer not found"), 404),
              LocalStorageFailure(QStringLiteral("Farmer not found"), 404));
    EXPECT_NE(LocalStorageFailure(QStringLiteral("Farmer not found"), 404),
              LocalStorageFailure(QStringLiteral("Farmer not found"), 500));
    // Message and code are the same on both sides, so only the kind can tell them apart, and it
    // must survive the conversion to Failure.
    EXPECT_NE(Failure(LocalStorageFailure(QStringLiteral("x"), 500)), Failure(InternalFailure(QStringLiteral("x"), 500)));
    EXPECT_EQ(InternalFailure(), InternalFailure(QStringLiteral("Problème interne"), 500));
}

TEST(LocalStorageException, CarriesMessageAndCode)
{
    const LocalStorageException error(QStringLiteral("Farmer ID is required for update"), 400);
    EXPECT_EQ(error.message(), QStringLiteral("Farmer ID is required for update"));
    EXPECT_EQ(error.statusCode(), 400);
    EXPECT_STREQ(error.what(), "Farmer ID is required for update");
    EXPECT_EQ(error, LocalStorageException(QStringLiteral("Farmer ID is required for update"), 400));
}

TEST(Result, FoldRunsExactlyTheHandlerOfItsSide)
{
    // Both counters run across the two folds below. Ending at 1 and 1 shows that the success ran
    // only the value handler and the failure only the other; a fold that called both would give 2
    // and 2.
    int failures = 0;
    int values = 0;
    const Result<int> ok(7);
    const int seen = ok.fold([&](const Failure &) { ++failures; return -1; }, [&](int v) { ++values; return v; });
    EXPECT_EQ(seen, 7);

    const Result<int> failed{InternalFailure()};
    const QString message = failed.fold([&](const Failure &f) { ++failures; return f.message(); },
                                        [&](int) { ++values; return QString(); });
    EXPECT_EQ(message, QStringLiteral("Problème interne"));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(values, 1);
}

TEST(Result, EmptyValueForOperationsThatProduceNothing)
{
    const Result<Unit> done(Unit{});
    EXPECT_TRUE(done.fold([](const Failure &) { return false; }, [](Unit) { return true; }));
}

TEST(Result, AccessorsReadOneSideAndRefuseTheOther)
{
    const Result<int> ok(7);
    EXPECT_FALSE(ok.isFailure());
    EXPECT_EQ(ok.value(), 7);
    EXPECT_EQ(ok.failure(), std::nullopt);

    const Result<int> failed{LocalStorageFailure(QStringLiteral("Farmer not found"), 404)};
    EXPECT_TRUE(failed.isFailure());
    EXPECT_EQ(failed.failure(), Failure(LocalStorageFailure(QStringLiteral("Farmer not found"), 404)));
    try {
        (void)failed.value();
        // Reached only if value() returned normally. The catch below also asks that the
        // exception's text include the failure's message, so that a wrong access can be traced to
        // its cause.
        FAIL() << "value() of a failure must throw";
    } catch (const std::logic_error &error) {
        EXPECT_NE(std::string(error.what()).find("Farmer not found"), std::string::npos) << error.what();
    }
}
