/*
 * Wakes the clone driver through m_wake by one of three means: a watch on the port's read
 * descriptor, a one-shot timer, or the m_poll task. Begin chooses once per operation: sleeping
 * needs both the port and the host to support watching, otherwise Arm only keeps m_poll at 10 ms.
 * In sleeping mode, each Arm stops the previous timer, keeps or replaces the watch, and starts a
 * timer for the step's next moment, capped by the time-out. Stop disarms both.
 */
#include "link/cmcCloneWaiter.h"

#include <algorithm>
#include <utility>

#include "link/cmcComm.h"

namespace {

constexpr uint32_t kPollMs = 10;

}  // namespace

cmcCloneWaiter::cmcCloneWaiter(cmcSerialPort& port, cmcMethod<> wake)
    : m_port(port), m_wake(std::move(wake)), m_host(cmcTimerHost::Current()), m_poll(m_host) {
    m_poll.SetHandler(cmcTask::Handler(this, [this](cmcTask&) { m_wake(); }));
}

void cmcCloneWaiter::Begin() {
    m_sleeps = m_port.CanWatchReads() && m_host.CanWatch();
}

void cmcCloneWaiter::Arm(bool forData, const std::function<uint32_t()>& nextMs, cmcTick& timeout) {
    if (!m_sleeps) {
        // Set only when it differs, so repeated Arm calls leave a running poll alone.
        if (m_poll.Interval() != static_cast<int32_t>(kPollMs)) {
            m_poll.SetInterval(kPollMs);
        }
        return;
    }
    WatchPort(forData);
    // Bytes that cannot be watched for after all are polled for.
    uint32_t ms = !forData ? nextMs() : m_watch != 0 ? UINT32_MAX : kPollMs;
    if (timeout.IsActive()) {
        ms = std::min(ms, timeout.Remaining());
    }
    if (ms != UINT32_MAX) {
        WakeIn(ms);
    }
}

// Ends the last sleep's timer, and keeps the watch only while it still
// serves: bytes are waited for on the same descriptor.
void cmcCloneWaiter::WatchPort(bool forData) {
    const int descriptor = m_port.ReadDescriptor();
    if (m_timer != 0) {
        m_host.StopTimer(m_timer);
        m_timer = 0;
    }
    // Dropped when the step no longer waits for bytes or the port now has another descriptor.
    if (m_watch != 0 && (!forData || descriptor != m_watchedDescriptor)) {
        m_host.StopWatch(m_watch);
        m_watch = 0;
    }
    if (forData && m_watch == 0 && descriptor >= 0) {
        m_watch = m_host.WatchReadable(descriptor, [this] { m_wake(); });
        m_watchedDescriptor = descriptor;
    }
}

void cmcCloneWaiter::WakeIn(uint32_t ms) {
    m_timer = m_host.StartTimer(ms, [this] {
        // The timer fires once; clearing m_timer before m_wake lets the step it runs arm a new
        // one.
        m_host.StopTimer(m_timer);
        m_timer = 0;
        m_wake();
    });
}

void cmcCloneWaiter::Stop() {
    if (m_timer != 0) {
        m_host.StopTimer(m_timer);
        m_timer = 0;
    }
    if (m_watch != 0) {
        m_host.StopWatch(m_watch);
        m_watch = 0;
    }
}

uint32_t cmcCloneWaiter::DrainMs(size_t bytes, const std::string& portSettings) {
    if (bytes == 0) {
        return 0;
    }
    const int32_t baud = std::max(cmcComm::ParseSettings(portSettings).baud, 1);
    // Ten bits per byte, rounded up: 4 bytes at 9600 give (40000 + 9599) / 9600 = 5 ms, 12 bytes
    // give 13, clamped to 10. A baud of at least 1 keeps the division defined.
    const uint64_t ms =
        (static_cast<uint64_t>(bytes) * 10 * 1000 + static_cast<uint64_t>(baud) - 1) /
        static_cast<uint64_t>(baud);
    return static_cast<uint32_t>(std::clamp<uint64_t>(ms, 1, kPollMs));
}
