/*
 * Checks when a cubit publishes a state: a changed one is announced, an equal one only on request,
 * and none after close. A small counter cubit makes the protected-style publishing step callable,
 * and signal spies count what listeners would receive.
 */
#include "core/state/cubit.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <variant>

namespace {

struct CounterInitial { bool operator==(const CounterInitial &) const = default; };
struct CounterLoading { bool operator==(const CounterLoading &) const = default; };
// Equality includes the value, so CounterSuccess{1} and CounterSuccess{2} are different states and
// both get published.
struct CounterSuccess { int value; bool operator==(const CounterSuccess &) const = default; };
using CounterState = std::variant<CounterInitial, CounterLoading, CounterSuccess>;

class CounterCubit : public Cubit<CounterState> {
public:
    CounterCubit() : Cubit(CounterInitial{}) {}
    bool publish(CounterState state, bool evenIfEqual = false) { return emitState(std::move(state), evenIfEqual); }
};

} // namespace

TEST(Cubit, StartsWithItsInitialState)
{
    CounterCubit cubit;
    EXPECT_TRUE(cubit.is<CounterInitial>());
}

TEST(Cubit, EqualStateIsNotPublishedAgainUnlessAsked)
{
    CounterCubit cubit;
    QSignalSpy spy(&cubit, &CubitBase::stateChanged);
    EXPECT_TRUE(cubit.publish(CounterLoading{}));
    EXPECT_FALSE(cubit.publish(CounterLoading{}));
    EXPECT_TRUE(cubit.publish(CounterSuccess{1}));
    EXPECT_FALSE(cubit.publish(CounterSuccess{1}));
    EXPECT_TRUE(cubit.publish(CounterSuccess{2}));
    EXPECT_TRUE(cubit.publish(CounterSuccess{2}, true));
    // Four signals from six calls: loading, 1, 2 and the forced second 2. The repeated loading and
    // the repeated 1 returned false and sent nothing.
    EXPECT_EQ(spy.count(), 4);
    EXPECT_EQ(cubit.as<CounterSuccess>()->value, 2);
}

TEST(Cubit, NothingIsPublishedAfterClose)
{
    CounterCubit cubit;
    QSignalSpy changed(&cubit, &CubitBase::stateChanged);
    QSignalSpy closed(&cubit, &CubitBase::closed);
    cubit.close();
    // Closing twice is allowed, and closed is still emitted once.
    cubit.close();
    EXPECT_FALSE(cubit.publish(CounterSuccess{3}));
    EXPECT_TRUE(cubit.isClosed());
    EXPECT_TRUE(cubit.is<CounterInitial>());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(closed.count(), 1);
}
