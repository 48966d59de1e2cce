/*
 * Checks the templates that carry a repository call up to a screen, and the guard that turns
 * errors of the store into LocalStorageException. A cubit calls its use case, which calls the
 * scripted repository; the cubit then publishes loading and a success or failure, and an observer
 * writes each state down as a word. The repository holds back the answer to a count until the test
 * gives it, so the states before and after the answer can be told apart. The guard tests need no
 * cubit: they wait for a task and look at what it returns or throws.
 */
#include "core/errors/local_storage_exception.h"
#include "core/errors/store_error_wrapping.h"
#include "core/state/use_case_cubit.h"
#include "core/usecases/repository_use_case.h"
#include "core/utils/overloaded.h"

#include "support/blocking_wait.h"
#include "support/eventually.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

constexpr int timeout = 5000;

// A repository whose reads wait until the test answers them, so that a holder can be watched,
// or destroyed, while its use case runs.
class ScriptedRepository {
public:
    // Every call puts a new promise in _pending and then suspends on its future, so only the
    // latest call can be answered. The promise is started before the future is handed out.
    QCoro::Task<Result<int>> count()
    {
        _pending.emplace();
        _pending->start();
        QFuture<Result<int>> answer = _pending->future();
        co_return co_await answer;
    }

    QCoro::Task<Result<Unit>> store(int value)
    {
        stored.append(value);
        co_return Unit{};
    }

    // Only valid once count() has run, because _pending is empty until then. The result goes in
    // before finish(), since a finished promise takes no more results.
    void answer(Result<int> result)
    {
        _pending->addResult(std::move(result));
        _pending->finish();
    }

    QList<int> stored;

private:
    std::optional<QPromise<Result<int>>> _pending;
};

using CountUseCase = RepositoryUseCase<&ScriptedRepository::count>;
using StoreUseCase = RepositoryUseCase<&ScriptedRepository::store>;

struct CountSuccess {
    int count;
    bool operator==(const CountSuccess &) const = default;
};
struct StoreSuccess {
    bool operator==(const StoreSuccess &) const = default;
};
using CountCubit = UseCaseCubit<CountUseCase, CountSuccess>;
using StoreCubit = UseCaseCubit<StoreUseCase, StoreSuccess>;

// What a screen drawing the holder would have drawn, one word a state.
template<typename Holder>
void record(Holder &holder, QObject *context, QStringList &drawn)
{
    // Overloaded picks the lambda by the type of the state. The lambdas keep a reference to drawn,
    // so the list must outlive the observation, which lasts no longer than context.
    holder.observe(context, Overloaded{[&drawn](const typename Holder::Initial &) { drawn << QStringLiteral("initial"); },
                                       [&drawn](const typename Holder::Loading &) { drawn << QStringLiteral("loading"); },
                                       [&drawn](const typename Holder::Success &) { drawn << QStringLiteral("success"); },
                                       [&drawn](const typename Holder::Failed &failed) { drawn << failed.failure.message(); }});
}

class UseCaseCubitTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedRepository> repository = std::make_shared<ScriptedRepository>();
    std::shared_ptr<CountCubit> counter = std::make_shared<CountCubit>(std::make_shared<CountUseCase>(repository));
    QObject screen;
    QStringList drawn;
};

} // namespace

TEST_F(UseCaseCubitTest, DrawsAtOnceThenLoadingThenTheSuccessBuiltFromTheValue)
{
    record(*counter, &screen, drawn);
    EXPECT_EQ(drawn, QStringList{QStringLiteral("initial")});
    counter->call();
    // Loading is published inside call() itself: nothing has been answered and no event has been
    // processed yet.
    EXPECT_EQ(drawn.last(), QStringLiteral("loading"));
    repository->answer(Result<int>(42));
    ASSERT_EVENTUALLY_EQ(drawn.size(), 3, timeout);
    EXPECT_EQ(drawn.last(), QStringLiteral("success"));
    EXPECT_EQ(counter->as<CountSuccess>()->count, 42);
}

TEST_F(UseCaseCubitTest, FailureIsPublishedWithItsMessage)
{
    record(*counter, &screen, drawn);
    counter->call();
    repository->answer(Result<int>(LocalStorageFailure(QStringLiteral("Farmer not found"), 404)));
    ASSERT_EVENTUALLY_EQ(drawn.size(), 3, timeout);
    EXPECT_EQ(drawn.last(), QStringLiteral("Farmer not found"));
    EXPECT_EQ(counter->as<CountCubit::Failed>()->failure.statusCode(), 404);
}

TEST_F(UseCaseCubitTest, InputReachesTheRepositoryAndAnEmptyValueGivesTheEmptySuccess)
{
    StoreCubit store(std::make_shared<StoreUseCase>(repository));
    record(store, &screen, drawn);
    store.call(7);
    ASSERT_EVENTUALLY(store.is<StoreSuccess>(), timeout);
    EXPECT_EQ(repository->stored, QList<int>{7});
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("initial"), QStringLiteral("loading"), QStringLiteral("success")}));
}

TEST_F(UseCaseCubitTest, HolderLetGoWhileItsUseCaseRunsClosesAndPublishesNothingMore)
{
    record(*counter, &screen, drawn);
    counter->call();
    // The spy is connected before the holder is let go, because the signal is sent during reset()
    // and would be missed afterwards.
    QSignalSpy closed(counter.get(), &CubitBase::closed);
    counter.reset();
    EXPECT_EQ(closed.count(), 1);
    // The answer comes when no holder is left. Processing the events gives the waiting coroutine
    // its chance to resume, and the list must still end at loading.
    repository->answer(Result<int>(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("initial"), QStringLiteral("loading")}));
}

TEST_F(UseCaseCubitTest, DrawingStopsWhenTheScreenGoes)
{
    auto *page = new QObject;
    record(*counter, page, drawn);
    delete page;
    counter->call();
    repository->answer(Result<int>(1));
    // The cubit itself still reaches its success; only the observation tied to the deleted page
    // has ended.
    ASSERT_EVENTUALLY(counter->is<CountSuccess>(), timeout);
    EXPECT_EQ(drawn, QStringList{QStringLiteral("initial")});
}

namespace {

QCoro::Task<int> throwing(std::exception_ptr error)
{
    // The co_return below makes this function a coroutine, so the error is kept in the task and
    // comes out when the task is awaited, not when throwing() is called.
    std::rethrow_exception(error);
    co_return 0;
}

// The error a store operation raises once it has gone through the guard.
std::optional<LocalStorageException> guarded(std::exception_ptr error)
{
    try {
        blockingWait(guardStoreCall([error] { return throwing(error); }));
    } catch (const LocalStorageException &raised) {
        return raised;
    }
    return std::nullopt;
}

} // namespace

TEST(GuardStoreCall, StoreErrorsPassUnchangedAndOthersBecomeCode500)
{
    struct Case {
        std::exception_ptr thrown;
        QString message;
        int statusCode;
    };
    // The third case throws an int, which is no std::exception and has no what() to read, hence
    // the fixed message.
    const Case cases[] = {
        {std::make_exception_ptr(LocalStorageException(QStringLiteral("Farmer not found"), 404)), QStringLiteral("Farmer not found"), 404},
        {std::make_exception_ptr(std::runtime_error("database is locked")), QStringLiteral("database is locked"), 500},
        {std::make_exception_ptr(42), QStringLiteral("Unknown error"), 500},
    };
    for (const Case &c : cases) {
        const std::optional<LocalStorageException> raised = guarded(c.thrown);
        ASSERT_TRUE(raised.has_value()) << c.message.toStdString();
        EXPECT_EQ(raised->message(), c.message);
        EXPECT_EQ(raised->statusCode(), c.statusCode);
    }
}

TEST(GuardStoreCall, ValuesAndErrorsAfterAWaitComeThrough)
{
    EXPECT_EQ(blockingWait(guardStoreCall([]() -> QCoro::Task<int> { co_return 3; })), 3);

    QPromise<int> pending;
    pending.start();
    QFuture<int> future = pending.future();
    // A coroutine lambda reads its captures from the lambda object, not from its own frame, so the
    // guard has to keep the callable alive until the wait is over. The promise is finished only
    // after this call.
    auto task = guardStoreCall([future]() mutable -> QCoro::Task<> {
        co_await future;
        throw std::runtime_error("disk I/O error");
    });
    pending.addResult(1);
    pending.finish();
    try {
        blockingWait(std::move(task));
        FAIL() << "the error after the wait must come through";
    } catch (const LocalStorageException &raised) {
        EXPECT_EQ(raised.message(), QStringLiteral("disk I/O error"));
        EXPECT_EQ(raised.statusCode(), 500);
    }
}
