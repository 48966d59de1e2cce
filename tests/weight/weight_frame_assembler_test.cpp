#include "features/weight/data/weight_frame_assembler.h"

#include <gtest/gtest.h>

namespace {

struct FramingCase {
    const char *name;
    std::vector<QByteArray> pieces;
    std::vector<QByteArray> frames;
    QByteArray leftOver;
};

void PrintTo(const FramingCase &framing, std::ostream *out)
{
    *out << framing.name;
}

class WeightFrameAssemblerTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(WeightFrameAssemblerTest, cutsPiecesIntoFrames)
{
    const FramingCase &expected = GetParam();
    WeightFrameAssembler assembler;
    std::vector<QByteArray> frames;
    for (const QByteArray &piece : expected.pieces) {
        for (const QByteArray &frame : assembler.push(piece)) {
            frames.push_back(frame);
        }
    }
    EXPECT_EQ(frames, expected.frames);
    EXPECT_EQ(assembler.flush(), expected.leftOver);
    EXPECT_FALSE(assembler.hasPartialFrame());
}

const QByteArray longRun(WeightFrameAssembler::maxFrameLength, '7');

INSTANTIATE_TEST_SUITE_P(Cases, WeightFrameAssemblerTest, ::testing::Values(
    FramingCase{"one frame with CR LF", {"ST,GS,+0012.50kg\r\n"}, {"ST,GS,+0012.50kg\r\n"}, ""},
    FramingCase{"split across three reads", {"ST,GS,+00", "12.5", "0kg\r\n"}, {"ST,GS,+0012.50kg\r\n"}, ""},
    FramingCase{"two frames in one read", {"ST,1\r\nUS,2\r\n"}, {"ST,1\r\n", "US,2\r\n"}, ""},
    FramingCase{"LF only and CR only", {"A\nB\rC"}, {"A\n", "B\r"}, "C"},
    FramingCase{"CR LF pair split between reads", {"A\r", "\nB\r\n"}, {"A\r", "B\r\n"}, ""},
    FramingCase{"empty frames give nothing", {"\r\n\r\n\n\r"}, {}, ""},
    FramingCase{"partial frame waits for a line end", {"ST,GS,+00"}, {}, "ST,GS,+00"},
    FramingCase{"LF CR is two line ends", {"A\n\rB\r\n"}, {"A\n", "B\r\n"}, ""},
    FramingCase{"over-long frame is cut", {longRun + "12\r\n"}, {longRun, "12\r\n"}, ""},
    FramingCase{"frame of exactly the limit keeps its line end", {longRun + "\r\n"}, {longRun + "\r\n"}, ""}));

TEST(WeightFrameAssemblerIdleTest, flushEndsTheFrameAndTheNextStartsAfresh)
{
    WeightFrameAssembler assembler;
    EXPECT_TRUE(assembler.push("12.5kg").isEmpty());
    EXPECT_EQ(assembler.flush(), QByteArray("12.5kg"));
    EXPECT_EQ(assembler.push("\n13kg\n"), QList<QByteArray>{"13kg\n"});
}

} // namespace
