/*
 * Checks the rules behind capturing a weight on plain values: when a series of readings counts as
 * motionless, which verdict a capture rule gives, how long to wait between reconnection attempts,
 * and which typed settings are accepted. No scale, socket or event loop takes part, and time is
 * passed in as timestamps, so results do not depend on the speed of the machine. The window and
 * verdict suites take their rows from tables, one test per row; the other tests spell out their
 * sequences in place.
 */
#include "features/serial_port_settings/domain/entities/capture_settings_entity.h"
#include "features/weight/data/reconnection_delays.h"
#include "features/weight/domain/capture_verdict.h"
#include "features/weight/domain/motionless_weight_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

// A fixed origin: each timestamp is this plus an offset, so no test has to sleep or read the
// clock.
const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'765'000'000'000);

struct TimedReading {
    // Offset from start in milliseconds. It may go back from one reading to the next, as in the
    // case of the clock set back.
    qint64 atMs;
    // Without a value the reading came but carried no number, which is not the same as a weight of
    // zero.
    std::optional<double> kilograms;
    // The judgement once this reading has come.
    bool motionless;
};

struct MotionlessCase {
    const char *name;
    int windowMs;
    double toleranceKg;
    std::vector<TimedReading> readings;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name of the row
// instead of the raw bytes of the struct.
void PrintTo(const MotionlessCase &motionless, std::ostream *out)
{
    *out << motionless.name;
}

class MotionlessWeightWindowTest : public ::testing::TestWithParam<MotionlessCase> {};

TEST_P(MotionlessWeightWindowTest, judgesEachReadingOverTheWindowBehindIt)
{
    const MotionlessCase &table = GetParam();
    MotionlessWeightWindow window(table.windowMs, table.toleranceKg);
    // A window that has received nothing is not motionless, whatever its tolerance.
    EXPECT_FALSE(window.isMotionless());
    for (const TimedReading &reading : table.readings) {
        // Each judgement depends on the readings added before it, so the rows of a case cannot be
        // reordered or checked alone.
        window.add(start.addMSecs(reading.atMs), reading.kilograms);
        EXPECT_EQ(window.isMotionless(), reading.motionless) << "at " << reading.atMs << " ms";
    }
}

// The newest reading is compared with those in the window and with the one in force when it began.
// With 100 ms and 20 kg, 1021 at 150 ms is 21 kg above the 1000 read at 100 ms, so it is moving;
// at 250 ms only 1021 is left and it is at rest. After the clock goes back to 100, the reading at
// 600 completes exactly 500 ms.
INSTANTIATE_TEST_SUITE_P(Cases, MotionlessWeightWindowTest, ::testing::Values(
    // Readings every 250 ms; the weight settles at 100 kg from 500 ms, so from 1500 ms it has held
    // for the whole second.
    MotionlessCase{"a settling load", 1000, 1.0,
                   {{0, 40.0, false}, {250, 90.0, false}, {500, 100.0, false}, {750, 100.4, false}, {1000, 99.6, false},
                    {1250, 100.0, false}, {1500, 100.2, true}, {1750, 100.0, true}}},
    MotionlessCase{"a load that keeps moving", 1000, 1.0,
                   {{0, 100.0, false}, {250, 101.5, false}, {500, 100.0, false}, {750, 101.5, false}, {1000, 100.0, false},
                    {1250, 101.5, false}, {1500, 100.0, false}, {2500, 100.0, true}}},
    // Exactly the tolerance away from the newest is within it, printed decimals and all.
    MotionlessCase{"a difference of exactly the tolerance", 1000, 1.0,
                   {{0, 11.3, false}, {500, 12.3, false}, {1000, 12.3, true}, {1100, 11.3, true}, {1200, 13.3, false}}},
    // The weight is unknown from 500 to 1000 ms: at rest only once that stretch has left the window.
    MotionlessCase{"a reading without a number breaks the rest", 1000, 1.0,
                   {{0, 50.0, false}, {500, std::nullopt, false}, {1000, 50.0, false}, {1500, 50.0, false},
                    {1999, 50.0, false}, {2000, 50.0, true}}},
    // Once the window has passed, a single reading in it still counts with the one in force
    // when it began.
    MotionlessCase{"readings far apart", 1000, 1.0, {{0, 70.0, false}, {5000, 70.5, true}, {9000, 90.0, false}}},
    MotionlessCase{"a clock set back starts afresh", 500, 0.5,
                   {{0, 20.0, false}, {600, 20.0, true}, {100, 20.0, false}, {600, 20.0, true}}},
    MotionlessCase{"a window of 100 ms and a tolerance of 20 kg", 100, 20.0,
                   {{0, 1000.0, false}, {50, 1019.0, false}, {100, 1000.0, true}, {150, 1021.0, false},
                    {250, 1021.0, true}}},
    // An empty platform at rest is motionless; the zero rule refuses its weight elsewhere.
    MotionlessCase{"zero at rest", 1000, 1.0, {{0, 0.0, false}, {1000, 0.0, true}}}));

TEST(MotionlessWeightWindowTest, clearForgetsEverythingBeforeIt)
{
    MotionlessWeightWindow window(1000, 1.0);
    window.add(start, 10.0);
    window.add(start.addMSecs(1000), 10.0);
    ASSERT_TRUE(window.isMotionless());
    window.clear();
    // Without the clear, this reading would look back to 200 ms, where 10.0 was already in force,
    // and the load would be judged motionless.
    window.add(start.addMSecs(1200), 10.0);
    EXPECT_FALSE(window.isMotionless());
    // Exactly 1000 ms after the first reading that followed the clear, so the window is full
    // again.
    window.add(start.addMSecs(2200), 10.0);
    EXPECT_TRUE(window.isMotionless());
}

// The marked flag goes into isStable and is separate from the stable judgement given to
// CaptureVerdict::of; the rows of the motionless rule make the two disagree.
WeightData readingOf(std::optional<double> weight, bool marked, const QString &unit = QStringLiteral("kg"))
{
    WeightData reading;
    reading.weight = weight;
    reading.isStable = marked;
    reading.unit = unit;
    return reading;
}

struct VerdictCase {
    const char *name;
    CaptureRule rule;
    WeightData reading;
    bool stable;
    CaptureVerdict verdict;
};

void PrintTo(const VerdictCase &verdict, std::ostream *out)
{
    *out << verdict.name;
}

class CaptureVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(CaptureVerdictTest, followsTheRuleAndRefusesWeightsAtOrBelowZero)
{
    const VerdictCase &table = GetParam();
    // Stability comes in ready made as the third argument, so no window of readings is run here.
    EXPECT_EQ(CaptureVerdict::of(CaptureSettingsEntity{table.rule}, table.reading, table.stable), table.verdict);
}

// An allowed verdict has no message; a refusal carries the text that explains it.
const CaptureVerdict allowed{true, {}};
const CaptureVerdict unstable{false, CaptureVerdict::unstableMessage};
const CaptureVerdict notPositive{false, CaptureVerdict::notPositiveMessage};

// The sign of the weight is judged before its stability: -5.0 while moving gives notPositive, not
// unstable. One gram is only 0.001 kg but still above zero, so it is allowed.
INSTANTIATE_TEST_SUITE_P(Cases, CaptureVerdictTest, ::testing::Values(
    VerdictCase{"any reading, moving", CaptureRule::any, readingOf(12.5, false), false, allowed},
    VerdictCase{"indicator rule, stable", CaptureRule::indicator, readingOf(12.5, true), true, allowed},
    VerdictCase{"indicator rule, moving", CaptureRule::indicator, readingOf(12.5, false), false, unstable},
    VerdictCase{"motionless rule, at rest", CaptureRule::motionless, readingOf(12.5, false), true, allowed},
    VerdictCase{"motionless rule, moving", CaptureRule::motionless, readingOf(12.5, true), false, unstable},
    VerdictCase{"zero, any rule", CaptureRule::any, readingOf(0.0, true), true, notPositive},
    VerdictCase{"negative, any rule", CaptureRule::any, readingOf(-0.2, true), true, notPositive},
    VerdictCase{"negative and moving, indicator rule", CaptureRule::indicator, readingOf(-5.0, false), false, notPositive},
    VerdictCase{"a few grams", CaptureRule::any, readingOf(1.0, true, QStringLiteral("g")), true, allowed},
    VerdictCase{"no number", CaptureRule::any, readingOf(std::nullopt, true), true, CaptureVerdict::nothingToCapture()}));

TEST(ReconnectionDelaysTest, startAtTwoSecondsAndDoubleUpToTen)
{
    const ReconnectionDelays delays;
    std::vector<std::chrono::milliseconds> sequence;
    // Attempts count from 0: 2, 4 and 8 s, then 16 s is cut to the ceiling of 10 s.
    for (int attempt = 0; attempt < 7; ++attempt) {
        sequence.push_back(delays.delayBefore(attempt));
    }
    EXPECT_EQ(sequence, (std::vector<std::chrono::milliseconds>{2s, 4s, 8s, 10s, 10s, 10s, 10s}));
    // The delay has to stay at the ceiling for a huge attempt number too, where plain doubling
    // would long since have overflowed.
    EXPECT_EQ(delays.delayBefore(1'000'000), 10s);
    // 30, then 60, then 120 cut to 100.
    EXPECT_EQ(ReconnectionDelays(30ms, 100ms).delayBefore(2), 100ms);
}

struct TypedSetting {
    const char *text;
    // No value means that the text must be refused.
    std::optional<double> value;
};

TEST(CaptureSettingsEntityTest, acceptsOnlySensibleWindowsAndTolerances)
{
    // Both bounds, 100 and 60000, are accepted and their neighbours 99 and 60001 are not. Spaces
    // around the number are ignored, a fraction is refused, and the twenty digits do not fit an
    // int.
    for (const TypedSetting &typed : {TypedSetting{"1000", 1000}, TypedSetting{" 250 ", 250}, TypedSetting{"100", 100},
                                      TypedSetting{"60000", 60000}, TypedSetting{"99", std::nullopt},
                                      TypedSetting{"60001", std::nullopt}, TypedSetting{"0", std::nullopt},
                                      TypedSetting{"-500", std::nullopt}, TypedSetting{"1000.5", std::nullopt},
                                      TypedSetting{"mille", std::nullopt}, TypedSetting{"", std::nullopt},
                                      TypedSetting{"99999999999999999999", std::nullopt}}) {
        SCOPED_TRACE(typed.text);
        const std::optional<int> parsed = CaptureSettingsEntity::parseWindowMs(QString::fromLatin1(typed.text));
        // The int is widened to a double so that one struct serves both parsers.
        EXPECT_EQ(parsed ? std::optional<double>(*parsed) : std::nullopt, typed.value);
    }
    // A comma is read as a decimal point. nan and inf must be refused, since no difference is
    // within nan and every finite one is within inf; 1e400 is beyond the range of a double.
    for (const TypedSetting &typed : {TypedSetting{"1.0", 1.0}, TypedSetting{"0,5", 0.5}, TypedSetting{"20", 20.0},
                                      TypedSetting{"1000", 1000.0}, TypedSetting{"0", std::nullopt},
                                      TypedSetting{"-1", std::nullopt}, TypedSetting{"1000.1", std::nullopt},
                                      TypedSetting{"nan", std::nullopt}, TypedSetting{"inf", std::nullopt},
                                      TypedSetting{"1e400", std::nullopt}, TypedSetting{"un", std::nullopt},
                                      TypedSetting{"", std::nullopt}}) {
        SCOPED_TRACE(typed.text);
        EXPECT_EQ(CaptureSettingsEntity::parseToleranceKg(QString::fromLatin1(typed.text)), typed.value);
    }
    for (CaptureRule rule : {CaptureRule::any, CaptureRule::indicator, CaptureRule::motionless}) {
        EXPECT_EQ(CaptureSettingsEntity::ruleOf(CaptureSettingsEntity::codeOf(rule)), rule);
    }
    // A text that is not a known code, here because of its capital, falls back to any, the rule
    // that lets a moving weight through.
    EXPECT_EQ(CaptureSettingsEntity::ruleOf(QStringLiteral("Indicator")), CaptureRule::any);
}

} // namespace
