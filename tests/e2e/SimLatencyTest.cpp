// The simulator holding its answers as a USB-serial adapter with a latency
// timer does, seen from the PC's side of its pseudo-terminal: a short answer
// waits out the timer, a long one goes a buffer at a time without waiting.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "SimProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using Bytes = std::vector<uint8_t>;

const Bytes kIdentify = {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0, 0, 0, 0, 0xFD};
const Bytes kRead = {0xFE, 0xFE, 0xEE, 0xEF, 0xE2, 0, 0, 0, 0, 0xFD};
const Bytes kWrite = {0xFE, 0xFE, 0xEE, 0xEF, 0xE3, 0x40, 0x01, 0, 0, 0xFD};
const Bytes kEndFrame = {0xFE, 0xFE, 0xEF, 0xEE, 0xE5};
constexpr size_t kAdapterBuffer = 64;

// One written block: address 0100, count 04, the bytes 11 22 33 44 and the
// checksum 51 that makes them sum to zero, in hex digits.
Bytes DataFrame() {
    const char text[] = "0100041122334451";
    Bytes frame = {0xFE, 0xFE, 0xEE, 0xEF, 0xE4};
    frame.insert(frame.end(), text, text + sizeof text - 1);
    frame.push_back(0xFD);
    return frame;
}

// The PC's end of the line, raw, remembering when each byte came in.
class Port {
public:
    explicit Port(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        termios tio{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~Port() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    bool Open() const { return m_fd >= 0; }

    // Sends a frame; returns the moment just before, which no answer to it
    // can precede.
    Clock::time_point Send(const Bytes& frame) {
        const Clock::time_point before = Clock::now();
        EXPECT_EQ(::write(m_fd, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
        return before;
    }

    // Receives until `done` holds for what came in or the limit passes.
    bool ReceiveUntil(const std::function<bool(const Bytes&)>& done, milliseconds limit) {
        const Clock::time_point end = Clock::now() + limit;
        while (!done(m_got)) {
            const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0)
                continue;
            uint8_t buffer[1024];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            const Clock::time_point now = Clock::now();
            for (ssize_t i = 0; i < n; ++i) {
                m_got.push_back(buffer[i]);
                m_arrival.push_back(now);
            }
        }
        return true;
    }

    const Bytes& Got() const { return m_got; }
    Clock::time_point Arrival(size_t index) const { return m_arrival.at(index); }

private:
    int m_fd;
    Bytes m_got;
    std::vector<Clock::time_point> m_arrival;
};

milliseconds Since(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<milliseconds>(to - from);
}

bool EndsWithTheEndFrame(const Bytes& got) {
    return !got.empty() && got.back() == 0xFD &&
           std::search(got.begin(), got.end(), kEndFrame.begin(), kEndFrame.end()) != got.end();
}

// A short answer never fills the adapter's buffer, so it comes only when the
// timer started by its first byte runs out, whatever the line's pace.
TEST(SimLatency, AShortAnswerWaitsOutTheTimer) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        Bytes before;  // sent first, answered by nothing
        Bytes request;
        size_t answer;
        int latencyMs;
    } cases[] = {
        {"identity, paced", {"--latency", "200"}, {}, kIdentify, 52, 200},
        {"identity, unpaced", {"--no-pace", "--latency", "150"}, {}, kIdentify, 52, 150},
        {"block acknowledgement", {"--latency", "200"}, kWrite, DataFrame(), 1, 200},
    };
    for (const auto& c : cases) {
        test::SimProcess sim(c.options);
        ASSERT_FALSE(sim.Path().empty()) << c.name;
        Port port(sim.Path());
        ASSERT_TRUE(port.Open()) << c.name;
        if (!c.before.empty())
            port.Send(c.before);
        const Clock::time_point sent = port.Send(c.request);
        const size_t size = c.answer;
        ASSERT_TRUE(port.ReceiveUntil([size](const Bytes& got) { return got.size() >= size; },
                                      milliseconds(5000)))
            << c.name << ": " << port.Got().size() << " bytes";
        if (c.answer == 1) {
            EXPECT_EQ(port.Got(), Bytes{0xF0}) << c.name << ": the block is taken";
        }
        EXPECT_GE(Since(sent, port.Arrival(0)).count(), c.latencyMs) << c.name;
    }
}

// A read's answer runs to thousands of bytes: the adapter sends each
// buffer's worth as soon as it is full, and only the last piece, short of a
// buffer, waits for the timer. Frames held for the timer one by one would
// take the frame count times the timer.
TEST(SimLatency, FullBuffersGoWithoutWaitingForTheTimer) {
    constexpr int kLatencyMs = 255;
    constexpr int kBaud = 115200;
    test::SimProcess sim(
        {"--baud", std::to_string(kBaud), "--latency", std::to_string(kLatencyMs)});
    ASSERT_FALSE(sim.Path().empty());
    Port port(sim.Path());
    ASSERT_TRUE(port.Open());
    const Clock::time_point sent = port.Send(kRead);
    ASSERT_TRUE(port.ReceiveUntil(EndsWithTheEndFrame, milliseconds(30000)))
        << port.Got().size() << " bytes";
    const Bytes& got = port.Got();
    const size_t frames = static_cast<size_t>(std::count(got.begin(), got.end(), uint8_t{0xFD}));
    ASSERT_GT(frames, 50u);
    ASSERT_NE(got.size() % kAdapterBuffer, 0u) << "the last piece must be short of a buffer";

    // The first buffer went as soon as the line had filled it, well before
    // the timer (64 bytes take under 6 ms at this rate).
    EXPECT_LT(Since(sent, port.Arrival(0)).count(), kLatencyMs);
    // The last piece came down the line after all the rest and then waited
    // out its timer.
    const auto wire = milliseconds((got.size() - kAdapterBuffer) * 10 * 1000 / kBaud);
    const milliseconds whole = Since(sent, port.Arrival(got.size() - 1));
    EXPECT_GE(whole, wire + milliseconds(kLatencyMs));
    EXPECT_LT(whole.count(), static_cast<long>(frames) * kLatencyMs / 2);
}

}  // namespace
