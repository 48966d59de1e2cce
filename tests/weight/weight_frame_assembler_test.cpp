/*
 * Checks how reads of arbitrary size are turned into frames. push() returns an event for each
 * frame completed and each overrun as the bytes arrive, and flush() plays the idle gap that ends
 * what is still open. The assembler remembers whether the link has sent a line end: before that, a
 * flushed rest is a frame, afterwards it is a cut one and its bytes are dropped. The table gives
 * each row a fresh assembler, while the single tests follow one assembler through several gaps.
 */
#include "features/weight/data/weight_frame_assembler.h"

#include <gtest/gtest.h>

namespace {

struct FramingCase {
    const char *name;
    std::vector<QByteArray> pieces;
    std::vector<QByteArray> frames;
    // What the idle gap at the end finds: a frame, or on a link that ends its frames with a line
    // end, a frame cut short (its bytes dropped).
    QByteArray leftOver;
    // Where a frame overran the limit, as the number of frames completed before it.
    std::vector<size_t> overrunsAfter = {};
    bool leftOverCut = false;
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
    std::vector<size_t> overrunsAfter;
    for (const QByteArray &piece : expected.pieces) {
        for (const WeightFrameAssembler::Event &event : assembler.push(piece)) {
            if (event.overrun) {
                // Storing the count so far fixes the overrun's place among the frames: with "A"
                // completed before it and "B" after it, the entry is 1.
                overrunsAfter.push_back(frames.size());
            } else {
                frames.push_back(event.frame);
            }
        }
    }
    EXPECT_EQ(frames, expected.frames);
    EXPECT_EQ(overrunsAfter, expected.overrunsAfter);
    // Flushing must wait until every piece is pushed, as it ends the open frame. The overrun flag
    // expected here is false even after an overrun, because push() has already reported it.
    EXPECT_EQ(assembler.flush(), (WeightFrameAssembler::Event{expected.leftOver, false, expected.leftOverCut}));
    EXPECT_FALSE(assembler.hasPartialFrame());
}

// Exactly the limit, so this run alone still fits; one more digit makes an overrun, while a line
// end after it does not count towards the limit.
const QByteArray longRun(WeightFrameAssembler::maxFrameLength, '7');

// A CR completes its frame at once, and an LF opening the next read is taken as the rest of that
// pair: "A\r" then "\nB\r\n" gives two frames and no empty one. Line ends without content give no
// event, yet they still mark the link as one that ends its frames.
INSTANTIATE_TEST_SUITE_P(Cases, WeightFrameAssemblerTest, ::testing::Values(
    FramingCase{"one frame with CR LF", {"ST,GS,+0012.50kg\r\n"}, {"ST,GS,+0012.50kg\r\n"}, ""},
    FramingCase{"split across three reads", {"ST,GS,+00", "12.5", "0kg\r\n"}, {"ST,GS,+0012.50kg\r\n"}, ""},
    FramingCase{"two frames in one read", {"ST,1\r\nUS,2\r\n"}, {"ST,1\r\n", "US,2\r\n"}, ""},
    FramingCase{"LF only and CR only, then a frame cut short", {"A\nB\rC"}, {"A\n", "B\r"}, "", {}, true},
    FramingCase{"CR LF pair split between reads", {"A\r", "\nB\r\n"}, {"A\r", "B\r\n"}, ""},
    FramingCase{"empty frames give nothing", {"\r\n\r\n\n\r"}, {}, ""},
    FramingCase{"partial frame waits for a line end", {"ST,GS,+00"}, {}, "ST,GS,+00"},
    FramingCase{"LF CR is two line ends", {"A\n\rB\r\n"}, {"A\n", "B\r\n"}, ""},
    FramingCase{"over-long frame is dropped to its line end", {"A\r\n" + longRun + "12\r\nB\r\n"}, {"A\r\n", "B\r\n"}, "", {1}},
    FramingCase{"over-long run over many reads is one overrun", {longRun, longRun, longRun, "9\r", "\nB\n"}, {"B\n"}, "", {0}},
    FramingCase{"an idle gap ends an overrun", {longRun + "99"}, {}, "", {0}},
    FramingCase{"two overruns are two", {longRun + "9\n" + longRun + "9\nC\n"}, {"C\n"}, "", {0, 0}},
    FramingCase{"frame of exactly the limit keeps its line end", {longRun + "\r\n"}, {longRun + "\r\n"}, ""},
    FramingCase{"half a frame after whole ones is cut short", {"ST,GS,+0012.50kg\r\n", "ST,GS,+0987"}, {"ST,GS,+0012.50kg\r\n"}, "", {}, true},
    FramingCase{"a lone line end tells that the link ends its frames", {"\r\n", "ST,GS,+0987"}, {}, "", {}, true},
    FramingCase{"the line end of an overrun tells it too", {longRun + "9\n", "12"}, {}, "", {0}, true},
    FramingCase{"an overrun ended by the idle gap is no cut frame", {"A\n" + longRun + "9"}, {"A\n"}, "", {1}, false}));

TEST(WeightFrameAssemblerIdleTest, flushEndsTheFrameAndTheNextStartsAfresh)
{
    WeightFrameAssembler assembler;
    EXPECT_TRUE(assembler.push("12.5kg").isEmpty());
    EXPECT_EQ(assembler.flush().frame, QByteArray("12.5kg"));
    // The leading LF finds no open frame after the flush, so it yields nothing and only "13kg\n"
    // comes out.
    EXPECT_EQ(assembler.push("\n13kg\n"), (QList<WeightFrameAssembler::Event>{{"13kg\n", false}}));
}

TEST(WeightFrameAssemblerIdleTest, anOverrunEndedByAnIdleGapGivesNothingAndTheNextFrameIsWhole)
{
    WeightFrameAssembler assembler;
    // Ten times the limit in one read must still give a single overrun event, not one for each
    // limit's worth of bytes.
    const QList<WeightFrameAssembler::Event> events = assembler.push(QByteArray(10 * WeightFrameAssembler::maxFrameLength, '9'));
    EXPECT_EQ(events, (QList<WeightFrameAssembler::Event>{WeightFrameAssembler::Event{{}, true}}));
    // The overrun counts as an open frame although its bytes are dropped; it stays so until a line
    // end or the idle gap closes it.
    EXPECT_TRUE(assembler.hasPartialFrame());
    EXPECT_EQ(assembler.flush(), WeightFrameAssembler::Event{});
    EXPECT_FALSE(assembler.hasPartialFrame());
    EXPECT_EQ(assembler.push("14kg\n"), (QList<WeightFrameAssembler::Event>{{"14kg\n", false}}));
}

// An indicator that ends no frame: every idle gap ends one, as long as the link lasts.
TEST(WeightFrameAssemblerIdleTest, onALinkWithoutLineEndsEveryIdleGapEndsAFrame)
{
    WeightFrameAssembler assembler;
    for (const QByteArray frame : {"ST,GS,+0012.50kg", "ST,GS,+0987", "ST,GS,+0013.00kg"}) {
        EXPECT_TRUE(assembler.push(frame).isEmpty());
        // A flush does not count as a line end: the second and third rounds must again yield a
        // frame, not a cut one.
        EXPECT_EQ(assembler.flush(), WeightFrameAssembler::Event{frame});
    }
}

// Once the link has ended a frame, a cut one is dropped whole: the next frame starts afresh and
// reads alone, and so does every later one.
TEST(WeightFrameAssemblerIdleTest, aCutFrameIsDroppedAndTheNextOnesAreWhole)
{
    WeightFrameAssembler assembler;
    EXPECT_EQ(assembler.push("ST,GS,+0012.50kg\r\nST,GS,+09"), (QList<WeightFrameAssembler::Event>{{"ST,GS,+0012.50kg\r\n"}}));
    EXPECT_EQ(assembler.flush(), (WeightFrameAssembler::Event{{}, false, true}));
    EXPECT_FALSE(assembler.hasPartialFrame());
    EXPECT_EQ(assembler.push("ST,GS,+0013.00kg\r\n"), (QList<WeightFrameAssembler::Event>{{"ST,GS,+0013.00kg\r\n"}}));
    // These two digits have no line end either, so the second gap cuts them too: the mark left by
    // the first frame outlasts a flush.
    EXPECT_EQ(assembler.push("87"), QList<WeightFrameAssembler::Event>{});
    EXPECT_EQ(assembler.flush(), (WeightFrameAssembler::Event{{}, false, true}));
    // With nothing open, a flush gives the default event; the cut flag of the previous one is not
    // repeated.
    EXPECT_EQ(assembler.flush(), WeightFrameAssembler::Event{});
}

} // namespace
