/*
 * Feeds raw scale frames to the two factories of WeightData and checks what they read out: number,
 * unit, stable flag and the raw text kept as it came. A table of frames drives one parameterised
 * test through fromRawString; two single tests cover a number too large for a double and the
 * byte-for-byte path of fromFrame.
 */
#include "features/weight/domain/weight_data.h"

#include <gtest/gtest.h>

namespace {

// A weight of nullopt stands for a frame with no readable number; the unit expected then is still
// "kg", as in the overload and empty rows.
struct ParseCase {
    const char *raw;
    std::optional<double> weight;
    const char *unit;
    bool isStable;
};

void PrintTo(const ParseCase &parse, std::ostream *out)
{
    *out << '"' << QString::fromLatin1(parse.raw).toUtf8().toStdString() << '"';
}

class WeightDataParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WeightDataParseTest, readsWeightUnitAndStability)
{
    const ParseCase &expected = GetParam();
    const WeightData reading = WeightData::fromRawString(QString::fromLatin1(expected.raw));
    EXPECT_EQ(reading.raw, QString::fromLatin1(expected.raw));
    EXPECT_EQ(reading.weight, expected.weight);
    EXPECT_EQ(reading.unit, QString::fromLatin1(expected.unit));
    EXPECT_EQ(reading.isStable, expected.isStable);
    EXPECT_TRUE(reading.timestamp.isValid());
}

// A unit counts only as a whole word after the number, in either case and with a plural s dropped:
// "12.5 LBS," gives lb, but "12.5 lbsx" and "5 gross" fall back to kg. A comma ends the number, so
// "1,234.5" reads 1, and blanks may part a sign from its digits.
INSTANTIATE_TEST_SUITE_P(Frames, WeightDataParseTest, ::testing::Values(
    ParseCase{"ST,GS,+0012.50kg\r\n", 12.5, "kg", true},
    ParseCase{"US,NT,-0000.20KG", -0.2, "kg", false},
    ParseCase{"US,GS,+0003.10 lb", 3.1, "lb", false},
    ParseCase{"ST,GS,+0450 g\r", 450.0, "g", true},
    ParseCase{"st 7 Oz", 7.0, "oz", true},
    ParseCase{"12.", 12.0, "kg", false},
    ParseCase{".5", 0.5, "kg", false},
    ParseCase{"1,234.5", 1.0, "kg", false},
    ParseCase{"12,5 kg", 12.0, "kg", false},
    ParseCase{"5 lb", 5.0, "lb", false},
    ParseCase{"5 gross", 5.0, "kg", false},
    ParseCase{"ERR overload g", std::nullopt, "kg", false},
    ParseCase{"", std::nullopt, "kg", false},
    ParseCase{" \t\xa0+42\x85 ", 42.0, "kg", false},
    ParseCase{"\xa0st\xa0 1", 1.0, "kg", true},
    ParseCase{"12.5 lbs", 12.5, "lb", false},
    ParseCase{"12.5 kgs", 12.5, "kg", false},
    ParseCase{"12.5\tkg", 12.5, "kg", false},
    ParseCase{"12.5\tlb", 12.5, "lb", false},
    ParseCase{"3 \t g;", 3.0, "g", false},
    ParseCase{"12.5 KG", 12.5, "kg", false},
    ParseCase{"12.5 LBS,", 12.5, "lb", false},
    ParseCase{"12.5lb/", 12.5, "lb", false},
    ParseCase{"12.5 lbsx", 12.5, "kg", false},
    ParseCase{"-     12.5 kg", -12.5, "kg", false},
    ParseCase{"US,NT,-   0.20 kg", -0.2, "kg", false},
    ParseCase{"ST,GS,+\t  12 kg", 12.0, "kg", true},
    ParseCase{"GS  -  3 g", -3.0, "g", false}));

TEST(WeightDataTest, digitsBeyondTheRangeOfADoubleGiveNoWeight)
{
    // 400 nines are near 1e400, past the largest double of about 1.8e308, so the result must be no
    // weight rather than infinity.
    const WeightData reading = WeightData::fromRawString(QString(400, QLatin1Char('9')));
    EXPECT_EQ(reading.weight, std::nullopt);
}

TEST(WeightDataTest, framesKeepEveryByteAsOneCharacter)
{
    // The explicit length covers 0xff, 0x01, the blank and "9kg"; bytes outside ASCII must come
    // back unchanged from the Latin-1 text.
    const QByteArray frame("\xff\x01 9kg", 6);
    const WeightData reading = WeightData::fromFrame(frame);
    EXPECT_EQ(reading.raw.toLatin1(), frame);
    EXPECT_EQ(reading.weight, 9.0);
}

} // namespace
