#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// The USB-serial adapter between the line and the PC. A common kind of
// adapter does not pass the radio's bytes on as they come: it holds them
// until its buffer is full or its latency timer, started by the first byte
// held, runs out. A short answer (an acknowledgement, an identity) therefore
// always waits out the timer, while a long one goes in buffer-sized pieces.
// No I/O and no clock of its own: the caller says what time it is.
class SimAdapterHold {
public:
    using Clock = std::chrono::steady_clock;
    // The adapter's receive buffer: this many held bytes go at once.
    static constexpr size_t kBuffer = 64;

    // latency zero: every byte passes the moment it is put in.
    explicit SimAdapterHold(std::chrono::milliseconds latency);

    // Bytes that have come down the line to the adapter at `now`.
    void Put(const uint8_t* bytes, size_t length, Clock::time_point now);
    // The bytes the adapter hands to the PC by `now`, in order.
    std::vector<uint8_t> Take(Clock::time_point now);
    // When Take will next hand something over; none while nothing is held.
    std::optional<Clock::time_point> NextRelease() const;
    bool Empty() const { return m_bytes.empty(); }

private:
    struct Byte {
        uint8_t value;
        Clock::time_point held;
    };

    std::chrono::milliseconds m_latency;
    std::deque<Byte> m_bytes;
};
