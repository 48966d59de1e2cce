#include "features/client_display/data/client_display_service.h"
#include "features/weighings/presentation/live_weight_display.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "scale_test_support.h"
#include "support/eventually.h"

#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What the live panel offered when a reading came: the frame, the capture button, the reason it
// gave for a refusal, and the badge.
struct Step {
    QString frame;
    bool captureEnabled;
    QString refusal;
    QString badge;
    QDateTime timestamp;

    bool operator==(const Step &other) const
    {
        return frame == other.frame && captureEnabled == other.captureEnabled && refusal == other.refusal && badge == other.badge;
    }
};

void PrintTo(const Step &step, std::ostream *out)
{
    *out << "{" << step.frame.toStdString() << ", " << (step.captureEnabled ? "enabled" : "disabled") << ", \""
         << step.refusal.toStdString() << "\", " << step.badge.toStdString() << "}";
}

const QString stable = LiveWeightDisplay::stableBadgeText;
const QString moving = LiveWeightDisplay::movingBadgeText;
const QString unstableRefusal = CaptureVerdict::unstableMessage;
const QString notPositiveRefusal = CaptureVerdict::notPositiveMessage;

Step captured(const char *frame, const QString &badge)
{
    return {QString::fromLatin1(frame), true, {}, badge, {}};
}

Step refused(const char *frame, const QString &refusal, const QString &badge)
{
    return {QString::fromLatin1(frame), false, refusal, badge, {}};
}

// The scale simulator plays a sequence of frames to the real reader; the live panel of a weighing
// form shows each reading with its capture button.
class CaptureRuleRoad {
public:
    CaptureRuleRoad()
        : service(std::make_shared<WeightStreamService>()),
          cubit(std::make_shared<WeightCubit>(service, std::make_shared<ClientDisplayService>(nullptr))),
          panel(cubit.get(), QStringLiteral("1ere Pesee"))
    {
        panel.setOnCapture([this] {
            if (cubit->captureWeight()) {
                ++captures;
            }
        });
        panel.setShowCaptureButton(true);
        // Connected after the panel's own redraw, so each step sees the panel as drawn.
        QObject::connect(cubit.get(), &CubitBase::stateChanged, cubit.get(), [this] {
            if (const auto *received = cubit->as<WeightReceived>()) {
                steps.append({received->weight.raw.trimmed(), button()->isEnabled(), panel.captureRefusalText(), panel.badgeText(),
                              received->weight.timestamp});
            }
        });
    }

    bool play(const CaptureSettingsEntity &settings, const QString &frames)
    {
        cubit->applyCaptureSettings(settings);
        const QString portName = simulator.start({QStringLiteral("--frames"), frames, QStringLiteral("--rate"), QStringLiteral("20")});
        if (portName.isEmpty()) {
            return false;
        }
        QCoro::waitFor(cubit->startListening(activeSettings(portName)));
        return true;
    }

    QPushButton *button() { return panel.findChild<QPushButton *>(QStringLiteral("captureWeightButton")); }

    ScaleSimProcess simulator;
    std::shared_ptr<WeightStreamService> service;
    std::shared_ptr<WeightCubit> cubit;
    LiveWeightDisplay panel;
    QList<Step> steps;
    int captures = 0;
};

struct MarkedSequence {
    const char *name;
    CaptureRule rule;
    const char *frames;
    QList<Step> expected;
};

void PrintTo(const MarkedSequence &sequence, std::ostream *out)
{
    *out << sequence.name;
}

class CaptureRuleSequenceTest : public ::testing::TestWithParam<MarkedSequence> {};

// Each frame of the sequence, then the last one held: the button at every step, and a click on
// the held frame.
TEST_P(CaptureRuleSequenceTest, theCaptureButtonFollowsEachFrame)
{
    const MarkedSequence &sequence = GetParam();
    CaptureRuleRoad road;
    ASSERT_TRUE(road.play(CaptureSettingsEntity{sequence.rule}, QString::fromLatin1(sequence.frames)));
    const qsizetype count = sequence.expected.size();
    ASSERT_EVENTUALLY(road.steps.size() >= count + 1, generousMs);

    EXPECT_EQ(road.steps.mid(0, count), sequence.expected);
    // The last frame goes on, and so does its verdict.
    EXPECT_EQ(road.steps.at(count), sequence.expected.last());
    QTest::mouseClick(road.button(), Qt::LeftButton);
    EXPECT_EQ(road.captures, sequence.expected.last().captureEnabled ? 1 : 0);
    if (!sequence.expected.last().captureEnabled) {
        EXPECT_EQ(road.cubit->captureWeight(), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, CaptureRuleSequenceTest, ::testing::Values(
    MarkedSequence{"indicator rule, unstable then stable markers", CaptureRule::indicator,
                   "US,GS,+0010.00kg;US,GS,+0012.40kg;ST,GS,+0012.50kg;US,GS,+0012.60kg;ST,GS,+0012.50kg",
                   {refused("US,GS,+0010.00kg", unstableRefusal, moving), refused("US,GS,+0012.40kg", unstableRefusal, moving),
                    captured("ST,GS,+0012.50kg", stable), refused("US,GS,+0012.60kg", unstableRefusal, moving),
                    captured("ST,GS,+0012.50kg", stable)}},
    MarkedSequence{"any reading, unstable then stable markers", CaptureRule::any,
                   "US,GS,+0010.00kg;ST,GS,+0012.50kg;US,GS,+0012.60kg",
                   {captured("US,GS,+0010.00kg", moving), captured("ST,GS,+0012.50kg", stable),
                    captured("US,GS,+0012.60kg", moving)}},
    MarkedSequence{"any reading, zero and negative weights", CaptureRule::any,
                   "ST,GS,+0000.00kg;ST,GS,-0000.20kg;US,GS,-0003.00kg;ST,GS,+0000.01kg;ST,GS,+0000.00kg",
                   {refused("ST,GS,+0000.00kg", notPositiveRefusal, stable), refused("ST,GS,-0000.20kg", notPositiveRefusal, stable),
                    refused("US,GS,-0003.00kg", notPositiveRefusal, moving), captured("ST,GS,+0000.01kg", stable),
                    refused("ST,GS,+0000.00kg", notPositiveRefusal, stable)}},
    MarkedSequence{"indicator rule, zero weights at rest and a reading without a number", CaptureRule::indicator,
                   "ST,GS,+0000.00kg;ST,GS,-0001.00kg;ERR;ST,GS,+0250.00kg",
                   {refused("ST,GS,+0000.00kg", notPositiveRefusal, stable), refused("ST,GS,-0001.00kg", notPositiveRefusal, stable),
                    refused("ERR", {}, moving), captured("ST,GS,+0250.00kg", stable)}}));

// Indicators that send no marker: the weight is at rest once every reading of the window lies
// within the tolerance of the newest. The readings' times decide, so the test checks what must hold
// at each step rather than at which frame the weight comes to rest.
class MotionlessRuleTest : public ::testing::Test {
protected:
    static constexpr int windowMs = 500;

    void play(const QString &frames)
    {
        ASSERT_TRUE(road.play(CaptureSettingsEntity{CaptureRule::motionless, windowMs, 0.5}, frames));
    }

    // The index of the first step whose frame is this one.
    qsizetype firstStepOf(const QString &frame) const
    {
        for (qsizetype i = 0; i < road.steps.size(); ++i) {
            if (road.steps.at(i).frame == frame) {
                return i;
            }
        }
        return -1;
    }

    CaptureRuleRoad road;
};

TEST_F(MotionlessRuleTest, aSettlingLoadIsCapturedOnceItHasRestedForTheWindow)
{
    const QString atRest = QStringLiteral("+0100.00 kg");
    play(QStringLiteral("+0080.00 kg;+0095.00 kg;+0099.00 kg;+0100.00 kg"));
    ASSERT_EVENTUALLY(!road.steps.isEmpty() && road.steps.last().captureEnabled, generousMs);

    const qsizetype restStart = firstStepOf(atRest);
    ASSERT_EQ(restStart, 3);
    for (qsizetype i = 0; i < road.steps.size(); ++i) {
        const Step &step = road.steps.at(i);
        SCOPED_TRACE(i);
        const bool rested = step.timestamp >= road.steps.at(restStart).timestamp.addMSecs(windowMs);
        // Not before the load has rested for the whole window, with or without a marker.
        EXPECT_EQ(step.captureEnabled, rested);
        EXPECT_EQ(step.refusal, rested ? QString() : unstableRefusal);
        EXPECT_EQ(step.badge, rested ? stable : moving);
    }
    QTest::mouseClick(road.button(), Qt::LeftButton);
    EXPECT_EQ(road.captures, 1);
}

TEST_F(MotionlessRuleTest, aLoadThatKeepsMovingIsNeverCapturedWhateverItsMarker)
{
    // A second and a half of a load swinging by 1 kg, marked stable by an indicator that marks
    // every frame, then at rest.
    play(QStringLiteral("ST,GS,+0100.00kg;ST,GS,+0101.00kg;").repeated(15) + QStringLiteral("ST,GS,+0105.00kg"));
    ASSERT_EVENTUALLY(road.steps.size() >= 30, generousMs);
    for (qsizetype i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(road.steps.at(i), refused(i % 2 ? "ST,GS,+0101.00kg" : "ST,GS,+0100.00kg", unstableRefusal, moving));
    }
    QTest::mouseClick(road.button(), Qt::LeftButton);
    EXPECT_EQ(road.captures, 0);
    // At rest once 105 kg has held for the window.
    ASSERT_EVENTUALLY(road.steps.last().captureEnabled, generousMs);
    EXPECT_EQ(road.steps.last(), captured("ST,GS,+0105.00kg", stable));
    EXPECT_EQ(road.steps.at(30), refused("ST,GS,+0105.00kg", unstableRefusal, moving));
}

TEST_F(MotionlessRuleTest, aWeightAtOrBelowZeroIsRefusedEvenAtRest)
{
    play(QStringLiteral("+0000.00 kg"));
    ASSERT_EVENTUALLY(road.steps.size() >= 2 && road.steps.last().badge == stable, generousMs);
    EXPECT_EQ(road.steps.last(), refused("+0000.00 kg", notPositiveRefusal, stable));
    EXPECT_EQ(road.cubit->captureWeight(), std::nullopt);
}

} // namespace
