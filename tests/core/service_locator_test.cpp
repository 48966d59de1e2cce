/*
 * Checks when a service locator builds what is registered with it, using small types whose shared
 * base counts constructions. The tests register builders, ask for instances, then compare the
 * pointers and the count, so one number covers the Single and Fresh objects together. The fixture
 * gives each test its own locator, while the count is static, outlives a test and is set back to
 * zero before each.
 */
#include "core/dependencies/service_locator.h"

#include <gtest/gtest.h>

namespace {
struct Counted {
    static inline int built = 0;
    Counted() { ++built; }
};
struct Single : Counted {};
struct Fresh : Counted {};
struct Dependent {
    explicit Dependent(std::shared_ptr<Single> single) : single(std::move(single)) {}
    std::shared_ptr<Single> single;
};
struct Unregistered {};

class ServiceLocatorTest : public testing::Test {
protected:
    void SetUp() override { Counted::built = 0; }
    ServiceLocator locator;
};
} // namespace

TEST_F(ServiceLocatorTest, NothingIsBuiltAtRegistration)
{
    locator.registerSingle<Single>([] { return std::make_shared<Single>(); });
    locator.registerPerRequest<Fresh>([] { return std::make_shared<Fresh>(); });
    EXPECT_EQ(Counted::built, 0);
    EXPECT_FALSE(locator.isBuilt<Single>());
}

TEST_F(ServiceLocatorTest, SingleInstanceIsSharedAndPerRequestIsNewEachTime)
{
    locator.registerSingle<Single>([] { return std::make_shared<Single>(); });
    locator.registerPerRequest<Fresh>([] { return std::make_shared<Fresh>(); });
    EXPECT_EQ(locator.get<Single>(), locator.get<Single>());
    auto first = locator.get<Fresh>();
    auto second = locator.get<Fresh>();
    EXPECT_NE(first, second);
    // The two requests for Single build one object and the two for Fresh build two: 1 + 2 = 3.
    EXPECT_EQ(Counted::built, 3);
}

TEST_F(ServiceLocatorTest, BuildersAskForTheirInputsWhenTheyRun)
{
    // Registered before what it needs: the order of registration does not matter.
    locator.registerPerRequest<Dependent>([this] { return std::make_shared<Dependent>(locator.get<Single>()); });
    locator.registerSingle<Single>([] { return std::make_shared<Single>(); });
    EXPECT_EQ(locator.get<Dependent>()->single, locator.get<Single>());
    // Both requests reach the same Single, and Dependent is not a Counted, so the count stays at
    // 1.
    EXPECT_EQ(Counted::built, 1);
}

TEST_F(ServiceLocatorTest, UnregisteredTypeIsAClearError)
{
    EXPECT_THROW(locator.get<Unregistered>(), std::logic_error);
}

TEST_F(ServiceLocatorTest, ResetForgetsRegistrations)
{
    locator.registerSingle<Single>([] { return std::make_shared<Single>(); });
    locator.reset();
    EXPECT_FALSE(locator.isRegistered<Single>());
    EXPECT_EQ(locator.registrationCount(), 0u);
}
