#pragma once
#include <csignal>

// Ctrl+C while a job talks to a radio: noted, not fatal, so the job can say
// what it leaves behind. While one lives, SIGINT sets its flag; the former
// handler comes back when it goes.
class CliInterruption {
public:
    CliInterruption();
    ~CliInterruption();
    CliInterruption(const CliInterruption&) = delete;
    CliInterruption& operator=(const CliInterruption&) = delete;

    bool Happened() const;

private:
    void (*m_former)(int);
};
