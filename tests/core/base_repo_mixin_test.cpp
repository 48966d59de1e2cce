/*
 * Drives BaseRepoMixin::handler with store calls that succeed, fail or throw, and checks which
 * side of the Result comes out. The calls are coroutines or plain functions returning a task, and
 * QCoro::waitFor runs the event loop until the handler's own task ends. Where an error is
 * expected, stdout is captured around the call, because the handler also prints the error's text
 * there.
 */
#include "core/utils/base_repo_mixin.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A store call that suspends once before it ends, like a real database call.
QCoro::Task<int> storeCall(int value, std::exception_ptr error = nullptr)
{
    // The timer lives in the coroutine's frame, so it survives the suspension. With an interval of
    // 0 it fires on a later pass of the event loop, which means the code below runs after the
    // caller has already got its task.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
    if (error) {
        std::rethrow_exception(error);
    }
    co_return value;
}

} // namespace

TEST(BaseRepoMixin, ValueSideWhenTheCallSucceeds)
{
    const auto result = QCoro::waitFor(BaseRepoMixin::handler([] { return storeCall(42); }));
    EXPECT_EQ(result, Result<int>(42));
}

TEST(BaseRepoMixin, StorageErrorKeepsMessageAndCode)
{
    // Capture must start before the call and end after it, or the handler's print is missed.
    testing::internal::CaptureStdout();
    const auto result = QCoro::waitFor(BaseRepoMixin::handler([] {
        return storeCall(0, std::make_exception_ptr(LocalStorageException(QStringLiteral("Farmer not found"), 404)));
    }));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.failure(), LocalStorageFailure(QStringLiteral("Farmer not found"), 404));
    EXPECT_NE(printed.find("Farmer not found"), std::string::npos);
}

TEST(BaseRepoMixin, ProgrammingErrorBecomesInternalFailureAndItsTextStaysOnStdout)
{
    testing::internal::CaptureStdout();
    const auto result = QCoro::waitFor(BaseRepoMixin::handler([] {
        return storeCall(0, std::make_exception_ptr(std::logic_error("unexpected null in row mapping")));
    }));
    const std::string printed = testing::internal::GetCapturedStdout();
    // The value_or lets the checks below run even if the result holds a value and there is no
    // failure to read.
    const Failure failure = result.failure().value_or(Failure());
    EXPECT_EQ(failure, InternalFailure(QStringLiteral("Problème interne"), 500));
    // The exception's own text must not reach the message carried by the failure; it is looked for
    // only in the printed output.
    EXPECT_FALSE(failure.message().contains(QStringLiteral("unexpected")));
    EXPECT_NE(printed.find("unexpected null in row mapping"), std::string::npos);
}

TEST(BaseRepoMixin, ErrorRaisedBeforeTheFirstSuspensionIsCaughtToo)
{
    testing::internal::CaptureStdout();
    // Without a co_await or co_return this lambda is an ordinary function, not a coroutine: it
    // throws while being called, before any task exists. The handler therefore has to make the
    // call itself inside its try, not just the await.
    const auto result = QCoro::waitFor(BaseRepoMixin::handler([]() -> QCoro::Task<void> {
        throw LocalStorageException(QStringLiteral("Product ID is required for update"), 400);
    }));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.failure(),
              LocalStorageFailure(QStringLiteral("Product ID is required for update"), 400));
}

TEST(BaseRepoMixin, VoidCallGivesTheEmptyValue)
{
    const auto result = QCoro::waitFor(BaseRepoMixin::handler([]() -> QCoro::Task<void> { co_return; }));
    EXPECT_EQ(result, Result<Unit>(Unit{}));
}
