#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "link/cmcSerialPort.h"
#include "runtime/cmcTask.h"
#include "runtime/cmcTick.h"
#include "runtime/cmcTimerHost.h"
#include "util/cmcMethod.h"

// How the clone driver passes the time between its steps. Where the port and
// the host can say when bytes arrive, it sleeps: on a watch of the port while
// a step waits for bytes, on a timer for a step's next moment, and never past
// the step's time-out. Elsewhere it polls every 10 ms.
class cmcCloneWaiter {
public:
    // wake: what runs the driver's next step.
    cmcCloneWaiter(cmcSerialPort& port, cmcMethod<> wake);
    cmcCloneWaiter(const cmcCloneWaiter&) = delete;
    cmcCloneWaiter& operator=(const cmcCloneWaiter&) = delete;

    // Chooses sleeping or polling for an operation about to start.
    void Begin();
    // Arms what wakes the driver next: bytes arriving when forData, else the
    // moment nextMs names.
    void Arm(bool forData, const std::function<uint32_t()>& nextMs, cmcTick& timeout);
    // Disarms the watch and the timer of a sleep.
    void Stop();
    void StopPolling() { m_poll.SetInterval(-1); }
    void Detach() { m_poll.Detach(); }

    // Milliseconds the line takes to send the bytes, 0 for none; never longer
    // than the poll it stands for, so a device that drains faster (a
    // pseudo-terminal) is not kept waiting.
    static uint32_t DrainMs(size_t bytes, const std::string& portSettings);

private:
    void WatchPort(bool forData);
    void WakeIn(uint32_t ms);

    cmcSerialPort& m_port;
    cmcMethod<> m_wake;
    cmcTimerHost& m_host;
    cmcTask m_poll;   // where nothing can be watched
    int m_watch = 0;  // bytes arriving on the port
    int m_watchedDescriptor = -1;
    int m_timer = 0;        // the next step's moment
    bool m_sleeps = false;  // false: the poll
};
