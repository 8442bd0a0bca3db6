/*
 * Feeds bytes one at a time into the framer, where 0xFE starts a frame and 0xFD ends it: Push
 * reports Frame at the end byte, and Frame() then holds the start byte and the body without the
 * end byte. A body of 521 bytes is the most accepted; the next byte reports Overflow and the end
 * byte that follows is ignored.
 */
#include "link/cmcFramer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

struct Outcome {
    cmcFramer::Event last = cmcFramer::Event::None;
    size_t overflowAt = 0;  // the body byte that overflowed, counted from 1
    std::vector<uint8_t> frame;
};

// 0xFE, `body` bytes of text, then 0xFD.
Outcome PushFrame(size_t body) {
    cmcFramer framer;
    Outcome out;
    framer.Push(0xFE);
    for (size_t i = 1; i <= body; ++i) {
        if (framer.Push(0x30) == cmcFramer::Event::Overflow && out.overflowAt == 0) {
            out.overflowAt = i;
        }
    }
    out.last = framer.Push(0xFD);
    if (out.last == cmcFramer::Event::Frame) {
        out.frame = framer.Frame();
    }
    return out;
}

TEST(cmcFramerTest, ABodyOf521BytesIsTheLongestFrame) {
    const Outcome fits = PushFrame(521);
    EXPECT_EQ(fits.overflowAt, 0u);
    ASSERT_EQ(fits.last, cmcFramer::Event::Frame);
    ASSERT_EQ(fits.frame.size(), 522u);
    EXPECT_EQ(fits.frame.front(), 0xFE);
    EXPECT_EQ(fits.frame.back(), 0x30);

    const Outcome over = PushFrame(522);
    EXPECT_EQ(over.overflowAt, 522u);
    EXPECT_EQ(over.last, cmcFramer::Event::None) << "the end byte of an overflowed frame is stray";
}

TEST(cmcFramerTest, AStartByteBeginsAFreshFrameAndStrayBytesAreDropped) {
    cmcFramer framer;
    // 0x01 and 0xFD arrive before any start and are dropped; the second 0xFE discards 0x31.
    for (uint8_t b : {0x01, 0xFD, 0xFE, 0x31, 0xFE, 0x32, 0x33}) {
        EXPECT_EQ(framer.Push(b), cmcFramer::Event::None);
    }
    ASSERT_EQ(framer.Push(0xFD), cmcFramer::Event::Frame);
    EXPECT_EQ(framer.Frame(), (std::vector<uint8_t>{0xFE, 0x32, 0x33}));
}

}  // namespace
