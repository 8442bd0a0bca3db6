#include "tools/sim/SimAdapterHold.h"

SimAdapterHold::SimAdapterHold(std::chrono::milliseconds latency) : m_latency(latency) {}

void SimAdapterHold::Put(const uint8_t* bytes, size_t length, Clock::time_point now) {
    for (size_t i = 0; i < length; ++i)
        m_bytes.push_back({bytes[i], now});
}

std::optional<SimAdapterHold::Clock::time_point> SimAdapterHold::NextRelease() const {
    if (m_bytes.empty())
        return std::nullopt;
    // The timer started by the first byte held, unless the buffer fills first.
    const Clock::time_point timer = m_bytes.front().held + m_latency;
    if (m_bytes.size() >= kBuffer && m_bytes[kBuffer - 1].held < timer)
        return m_bytes[kBuffer - 1].held;
    return timer;
}

std::vector<uint8_t> SimAdapterHold::Take(Clock::time_point now) {
    std::vector<uint8_t> released;
    // Release after release in the order they fell due, so that however
    // seldom the caller looks, each byte goes when the adapter would have
    // sent it; the bytes left after one start the next one's timer.
    for (auto due = NextRelease(); due && *due <= now; due = NextRelease()) {
        size_t count = 0;
        while (count < m_bytes.size() && m_bytes[count].held <= *due)
            ++count;
        // A full buffer sends whole buffers only; the timer sends all it holds.
        if (*due < m_bytes.front().held + m_latency)
            count -= count % kBuffer;
        for (size_t i = 0; i < count; ++i)
            released.push_back(m_bytes[i].value);
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(count));
    }
    return released;
}
