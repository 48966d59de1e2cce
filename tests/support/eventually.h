#pragma once

#include <QTest>

#include <gtest/gtest.h>

// Waits, running the event loop, until the condition holds or the time (milliseconds) is up, and
// fails the GoogleTest test otherwise. Qt's QTRY_* macros report to QTest only: inside a
// GoogleTest test a failure there just returns from the test, which then passes.
#define ASSERT_EVENTUALLY(condition, timeoutMs) \
    ASSERT_TRUE(QTest::qWaitFor([&]() { return static_cast<bool>(condition); }, timeoutMs)) << "still false: " #condition

#define ASSERT_EVENTUALLY_EQ(actual, expected, timeoutMs)                                 \
    do {                                                                                  \
        (void)QTest::qWaitFor([&]() { return (actual) == (expected); }, timeoutMs);       \
        ASSERT_EQ(actual, expected);                                                      \
    } while (false)
