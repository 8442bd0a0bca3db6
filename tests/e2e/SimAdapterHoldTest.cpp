// The simulator's adapter hold on a made-up clock: what the radio sends waits
// until a buffer's worth is there or the latency timer of the first byte held
// runs out. Its command-line option is checked here too.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "tools/sim/SimAdapterHold.cpp"
#include "tools/sim/SimOptions.h"

namespace {

using Clock = SimAdapterHold::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using Bytes = std::vector<uint8_t>;

// Every put and take in these tests is an offset from this moment.
const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);

// Bytes 0 to n-1. Puts take consecutive slices of Count(256), so a result equal to Count(released)
// shows the first released bytes came out in order.
Bytes Count(size_t n) {
    Bytes bytes(n);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

// Bytes put in at moments after kStart, then taken at one moment.
struct Put {
    microseconds at;
    size_t count;
};
struct HoldCase {
    const char* name;
    int latencyMs;
    std::vector<Put> puts;
    microseconds takeAt;
    size_t released;  // how many come out at takeAt
};

TEST(SimAdapterHold, ReleasesFullBuffersAtOnceAndTheRestWithItsTimer) {
    // Buffers are 64 bytes. Example: 60 bytes at 0 and 10 at 150 ms with a 200 ms timer. The
    // fourth new byte fills a buffer, so 64 go at 150. The six left start their own timer at 150,
    // so at 300 only 64 are out, and at 350 all 70 are. In the unseen-timer case the 10 bytes'
    // timer ran out at 200, before the 60 arrived at 250; only those 10 go, and the 60 wait on
    // their own timer.
    const std::vector<HoldCase> cases = {
        {"no latency passes everything", 0, {{microseconds(0), 5}}, microseconds(0), 5},
        {"a short answer waits", 16, {{microseconds(0), 1}}, microseconds(15999), 0},
        {"a short answer goes at the timer", 16, {{microseconds(0), 1}}, microseconds(16000), 1},
        {"later bytes go with the first one's timer",
         16,
         {{microseconds(0), 1}, {milliseconds(10), 20}},
         microseconds(16000),
         21},
        {"63 bytes still wait", 200, {{microseconds(0), 63}}, microseconds(0), 0},
        {"64 bytes go at once",
         200,
         {{microseconds(0), 60}, {milliseconds(5), 4}},
         milliseconds(5),
         64},
        {"only whole buffers go early", 200, {{microseconds(0), 150}}, milliseconds(1), 128},
        {"the rest of a buffer waits for its own first byte",
         200,
         {{microseconds(0), 60}, {milliseconds(150), 10}},
         milliseconds(300),
         64},
        {"the rest goes at its own timer",
         200,
         {{microseconds(0), 60}, {milliseconds(150), 10}},
         milliseconds(350),
         70},
        {"a timer that ran out unseen sends only what it held then",
         200,
         {{microseconds(0), 10}, {milliseconds(250), 60}},
         milliseconds(260),
         10},
        {"the timer sends all it holds, more than a buffer too",
         16,
         {{microseconds(0), 1}, {milliseconds(16), 100}},
         milliseconds(16),
         101},
    };
    for (const HoldCase& c : cases) {
        SimAdapterHold hold{milliseconds(c.latencyMs)};
        const Bytes bytes = Count(256);
        size_t offset = 0;
        for (const Put& put : c.puts) {
            hold.Put(bytes.data() + offset, put.count, kStart + put.at);
            offset += put.count;
        }
        const Bytes got = hold.Take(kStart + c.takeAt);
        EXPECT_EQ(got, Count(c.released)) << c.name;
        // Empty holds only when everything put in came out.
        EXPECT_EQ(hold.Empty(), c.released == offset) << c.name;
    }
}

TEST(SimAdapterHold, SaysWhenItWillNextRelease) {
    SimAdapterHold hold{milliseconds(16)};
    EXPECT_FALSE(hold.NextRelease().has_value());
    const Bytes bytes = Count(100);
    hold.Put(bytes.data(), 10, kStart);
    hold.Put(bytes.data() + 10, 10, kStart + milliseconds(5));
    ASSERT_TRUE(hold.NextRelease().has_value());
    // Both puts wait on the first byte's timer: 0 plus 16 ms.
    EXPECT_EQ(*hold.NextRelease(), kStart + milliseconds(16));
    // A full buffer is due the moment it is full: no sleeping past it.
    hold.Put(bytes.data() + 20, 50, kStart + milliseconds(8));
    // 70 bytes now exceed one buffer, so a release is due no later than 8 ms.
    EXPECT_LE(*hold.NextRelease(), kStart + milliseconds(8));
    EXPECT_EQ(hold.Take(kStart + milliseconds(8)).size(), 64u);
    // The six left were held at 8 ms.
    EXPECT_EQ(*hold.NextRelease(), kStart + milliseconds(24));
    EXPECT_EQ(hold.Take(kStart + milliseconds(24)).size(), 6u);
    EXPECT_FALSE(hold.NextRelease().has_value());
}

TEST(SimAdapterHold, OptionTakesZeroTo255Milliseconds) {
    const struct {
        const char* value;
        bool accepted;
        int32_t latency;
    } cases[] = {{"0", true, 0},    {"1", true, 1},   {"16", true, 16},   {"255", true, 255},
                 {"256", false, 0}, {"-1", false, 0}, {"16ms", false, 0}, {"", false, 0}};
    for (const auto& c : cases) {
        SimOptions o;
        std::string error;
        // Only values from 0 to 255 written as plain digits are accepted; the latency is checked
        // only for those.
        EXPECT_EQ(SimOptions::Parse({"--latency", c.value}, o, error), c.accepted) << c.value;
        if (c.accepted) {
            EXPECT_EQ(o.latency, c.latency) << c.value;
        }
    }
    SimOptions o;
    std::string error;
    // Parsing no arguments must succeed and leave the default latency.
    ASSERT_TRUE(SimOptions::Parse({}, o, error));
    EXPECT_EQ(o.latency, 0) << "off unless asked for";
    EXPECT_NE(std::string(SimOptions::HelpText()).find("--latency MS"), std::string::npos);
}

}  // namespace
